#include "support/TextSearch.h"

#include <QCollator>

#include <algorithm>
#include <utility>

namespace {

// Control characters and the blank separate words; NUL is not among them because it ends the text.
bool isBlank(QChar ch)
{
    return ch.unicode() >= 1 && ch.unicode() <= 32;
}

// Restores the list's painting even when a row callback throws.
class TUpdateBracket final
{
public:
    explicit TUpdateBracket(ISearchableList& list) : m_list(list) { m_list.beginUpdate(); }
    ~TUpdateBracket() { m_list.endUpdate(); }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    ISearchableList& m_list;
};

// Takes the phrase of an opening double quote at text[pos]; pos ends after the closing quote, or at the end
// of the text when the phrase is never closed.
QString takeQuotedPhrase(QStringView text, qsizetype& pos)
{
    const QChar quote = u'"';
    QString phrase;
    qsizetype i = pos + 1;
    while (i < text.size()) {
        const qsizetype next = text.indexOf(quote, i);
        if (next < 0)
            break;
        phrase += text.mid(i, next - i);
        if (next + 1 < text.size() && text[next + 1] == quote) {
            phrase += quote;
            i = next + 2;
            continue;
        }
        pos = next + 1;
        return phrase;
    }
    // Never closed: the phrase runs to the end of the text but loses its last character, the place the
    // closing quote would take.
    QStringView rest = text.mid(std::min(pos + 1, text.size()));
    rest.chop(std::min<qsizetype>(1, rest.size()));
    phrase.clear();
    for (qsizetype k = 0; k < rest.size(); ++k) {
        phrase += rest[k];
        if (rest[k] == quote && k + 1 < rest.size() && rest[k + 1] == quote)
            ++k;
    }
    pos = text.size();
    return phrase;
}

} // namespace

namespace TextSearch {

int CountChar(QStringView text, QChar ch)
{
    return static_cast<int>(std::count(text.begin(), text.end(), ch));
}

void SplitQuoted(QStringView text, QChar delimiter, QStringList& tokens)
{
    tokens.clear();
    // The text ends at an embedded NUL, as a C string would.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);

    qsizetype pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
    };

    skipBlanks();
    while (pos < text.size()) {
        if (text[pos] == u'"') {
            tokens.append(takeQuotedPhrase(text, pos));
        } else {
            const qsizetype start = pos;
            while (pos < text.size() && text[pos].unicode() >= 32 && text[pos] != delimiter)
                ++pos;
            tokens.append(text.mid(start, pos - start).toString());
        }
        skipBlanks();
        if (pos < text.size() && text[pos] == delimiter) {
            ++pos;
            skipBlanks();
        }
    }
}

bool ContainsAllWords(QStringView text, const QStringList& tokens)
{
    return ContainsAllWordsLowered(text.toString().toLower(), tokens);
}

bool ContainsAllWordsLowered(QStringView loweredText, const QStringList& tokens)
{
    for (const QString& token : tokens) {
        // An empty token would match everywhere; a search for "" is meant to find nothing.
        if (token.isEmpty() || !loweredText.contains(token, Qt::CaseSensitive))
            return false;
    }
    return true;
}

void SortCaseBlind(QStringList& texts)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(texts.begin(), texts.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

QString Lowered(QString text)
{
    const qsizetype size = text.size();
    const QChar* chars = text.constData();
    qsizetype firstUpper = -1;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = chars[i].unicode();
        if (unit >= 0x80)
            return std::move(text).toLower();
        if (firstUpper < 0 && unit >= u'A' && unit <= u'Z')
            firstUpper = i;
    }
    if (firstUpper < 0)
        return text;
    QChar* data = text.data();
    for (qsizetype i = firstUpper; i < size; ++i) {
        const char16_t unit = data[i].unicode();
        if (unit >= u'A' && unit <= u'Z')
            data[i] = QChar(char16_t(unit + (u'a' - u'A')));
    }
    return text;
}

} // namespace TextSearch

QString ISearchableList::loweredRowText(int row) const
{
    QString text;
    bool hintAdded = false;
    const int columns = columnCount();
    for (int column = 0; column < columns; ++column) {
        if (!isColumnVisible(column))
            continue;
        text += cellText(row, column) + u' ';
        if (!hintAdded) {
            text += hintText(row) + u' ';
            hintAdded = true;
        }
    }
    return TextSearch::Lowered(std::move(text));
}

TSearchResult SearchRows(ISearchableList& list, const QString& searchText)
{
    TSearchResult result;
    QString search = searchText.toLower();
    const TUpdateBracket bracket(list);
    const int rows = list.rowCount();

    if (search.isEmpty()) {
        for (int row = 0; row < rows; ++row)
            list.setRowVisible(row, true);
        result.count = -1;
        return result;
    }

    for (int row = 0; row < rows; ++row)
        list.setRowVisible(row, false);

    // Two apostrophes around words read like double quotes; a single one (a possessive) stays literal.
    if (!search.contains(u'"')) {
        const int apostrophes = TextSearch::CountChar(search, u'\'');
        if (apostrophes > 0 && apostrophes % 2 == 0)
            search.replace(u'\'', u'"');
    }
    QStringList tokens;
    TextSearch::SplitQuoted(search, u' ', tokens);

    for (int row = 0; row < rows; ++row) {
        if (!TextSearch::ContainsAllWordsLowered(list.loweredRowText(row), tokens))
            continue;
        list.setRowVisible(row, true);
        if (result.firstMatch < 0)
            result.firstMatch = row;
        ++result.count;
    }
    return result;
}
