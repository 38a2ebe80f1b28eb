// The search box over hostile text. The input, read as UTF-8, is the search text; after a 0x01 byte each
// further part is one row of the list, its cells split at tabs (the second cell is hidden, the third is
// the hint). SplitQuoted also runs with each delimiter the program could pass.
#include "FuzzInput.h"
#include "support/TextSearch.h"

#include <vector>

namespace {

struct TRow
{
    QStringList cells;
    bool visible = false;
};

class TFuzzList final : public ISearchableList
{
public:
    std::vector<TRow> rows;
    int brackets = 0;

    int rowCount() const override { return static_cast<int>(rows.size()); }
    int columnCount() const override { return 2; }
    bool isColumnVisible(int column) const override { return column == 0; }
    QString cellText(int row, int column) const override { return rows[size_t(row)].cells.value(column); }
    QString hintText(int row) const override { return rows[size_t(row)].cells.value(2); }
    void setRowVisible(int row, bool visible) override
    {
        FuzzInput::Check(brackets == 1, "a row changed outside the update bracket");
        rows[size_t(row)].visible = visible;
    }
    void beginUpdate() override { ++brackets; }
    void endUpdate() override { --brackets; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = FuzzInput::SplitParts(data, size);
    const QString searchText = QString::fromUtf8(parts.at(0));

    QStringList tokens;
    for (const QChar delimiter : {QChar(u' '), QChar(u','), QChar(u';'), QChar(u'"'), QChar(u'\t')}) {
        TextSearch::SplitQuoted(searchText, delimiter, tokens);
        for (const QString& token : tokens)
            FuzzInput::Check(!token.contains(QChar(0)), "a token reaches past the end of the text");
    }

    TFuzzList list;
    for (qsizetype i = 1; i < parts.size(); ++i)
        list.rows.push_back(TRow{QString::fromUtf8(parts.at(i)).split(u'\t'), false});
    const TSearchResult result = SearchRows(list, searchText);
    FuzzInput::Check(list.brackets == 0, "the update bracket is closed");

    int visible = 0;
    int first = -1;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (!list.rows[size_t(row)].visible)
            continue;
        ++visible;
        if (first < 0)
            first = row;
    }
    if (searchText.isEmpty()) {
        FuzzInput::Check(result.count == -1 && visible == list.rowCount(), "an empty search shows every row");
    } else {
        FuzzInput::Check(result.count == visible, "the count is the number of rows shown");
        FuzzInput::Check(result.firstMatch == first, "the first match is the first row shown");
    }
    return 0;
}
