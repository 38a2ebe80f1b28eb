#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Word search over the rows of a list: quoted phrases, AND of words, case-blind.
namespace TextSearch {

int CountChar(QStringView text, QChar ch);

// Fills tokens (cleared first) with the words and quoted phrases of text.
void SplitQuoted(QStringView text, QChar delimiter, QStringList& tokens);

// Lower-cases text and tests that every token occurs in it; tokens are used as given.
bool ContainsAllWords(QStringView text, const QStringList& tokens);

// The same test on a text that is already lower-cased (the cached form lists keep).
bool ContainsAllWordsLowered(QStringView loweredText, const QStringList& tokens);

// text.toLower(), without Unicode's tables when every character is ASCII, as nearly every catalogue text is:
// the list lower-cases each row's texts at every load, and Qt's general case mapping was most of that work.
QString Lowered(QString text);

// Stable sort ignoring letter case with the user's collation (digits compare as characters).
void SortCaseBlind(QStringList& texts);

} // namespace TextSearch

// A list whose rows the search can show and hide.
class ISearchableList
{
public:
    virtual ~ISearchableList() = default;

    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual bool isColumnVisible(int column) const = 0;
    virtual QString cellText(int row, int column) const = 0;
    virtual QString hintText(int row) const = 0;
    virtual void setRowVisible(int row, bool visible) = 0;

    // The searched text of a row, lower-cased: its visible cells in index order, each followed by a
    // blank, with the hint and a blank after the first visible cell. Lists that cache it override this;
    // the result must equal this default.
    virtual QString loweredRowText(int row) const;

    // One update bracket around a whole search, so a view repaints once.
    virtual void beginUpdate() {}
    virtual void endUpdate() {}
};

struct TSearchResult
{
    int firstMatch = -1; // row index of the first match, -1 for none
    int count = 0;       // matching rows, -1 when the search text is empty
};

TSearchResult SearchRows(ISearchableList& list, const QString& searchText);
