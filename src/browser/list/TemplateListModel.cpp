#include "browser/list/TemplateListModel.h"

#include "browser/list/TemplateTexts.h"
#include "settings/Favourites.h"
#include "support/TextSearch.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace {

// Hands each item the rank of its text in the collation order of all the items' texts: equal texts (case
// aside) share a rank, and the ranks count up from 0 without gaps. Qt's keys ignore the case setting in the C
// locale (its compare does not), so the texts are lower-cased first, which changes nothing where the case is
// ignored. Texts that repeat across the items (a style, a name) get one key per distinct text.
template <typename TextOf, typename Ranks>
void rankByCollation(const QCollator& collator, const std::vector<std::unique_ptr<TTemplateItem>>& items, bool repeated,
                     TextOf textOf, std::vector<Ranks>& ranks, quint32 Ranks::*field)
{
    const size_t count = items.size();
    std::vector<quint32> slotOfItem(count);
    std::vector<QCollatorSortKey> keys;
    if (repeated) {
        // Not QHash: its look-ups of these short texts took several times as long, measured at 100,000 items.
        std::unordered_map<QString, quint32> slotOf;
        for (size_t i = 0; i < count; ++i) {
            const QString text = textOf(*items[i]);
            auto found = slotOf.find(text);
            if (found == slotOf.end()) {
                found = slotOf.emplace(text, quint32(keys.size())).first;
                keys.push_back(collator.sortKey(TextSearch::Lowered(text)));
            }
            slotOfItem[i] = found->second;
        }
    } else {
        keys.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            keys.push_back(collator.sortKey(TextSearch::Lowered(textOf(*items[i]))));
            slotOfItem[i] = quint32(i);
        }
    }
    std::vector<quint32> bySlot(keys.size());
    std::iota(bySlot.begin(), bySlot.end(), quint32(0));
    std::sort(bySlot.begin(), bySlot.end(), [&keys](quint32 a, quint32 b) { return keys[a].compare(keys[b]) < 0; });
    // Two texts may differ and still collate alike (case, ignorable characters): they share a rank.
    std::vector<quint32> rankOfSlot(keys.size());
    quint32 rank = 0;
    for (size_t i = 0; i < bySlot.size(); ++i) {
        if (i > 0 && keys[bySlot[i - 1]].compare(keys[bySlot[i]]) != 0)
            ++rank;
        rankOfSlot[bySlot[i]] = rank;
    }
    for (size_t i = 0; i < count; ++i)
        ranks[i].*field = rankOfSlot[slotOfItem[i]];
}

// The catalogue's items as the search sees them, in Items order, without a model: the texts of the search are
// made from these, on whatever thread prepares the catalogue.
class TCatalogueRows final : public ISearchableList
{
public:
    TCatalogueRows(const TCatalogue& catalogue, const QString& langCode, const QString& idLabel)
        : m_catalogue(catalogue), m_langCode(langCode), m_idLabel(idLabel)
    {}
    int rowCount() const override { return int(m_catalogue.Items.size()); }
    int columnCount() const override { return TTemplateListModel::ColumnCount; }
    bool isColumnVisible(int) const override { return true; }
    // The list paints its texts itself; the cells it reports are empty, so the hint is what gets searched.
    QString cellText(int, int) const override { return {}; }
    QString hintText(int row) const override
    {
        return TemplateTexts::Hint(*m_catalogue.Items[size_t(row)], m_catalogue, m_langCode, m_idLabel);
    }
    void setRowVisible(int, bool) override {}

private:
    const TCatalogue& m_catalogue;
    const QString& m_langCode;
    const QString& m_idLabel;
};

std::vector<QString> rowTextsOf(const TCatalogue& catalogue, const QString& langCode, const QString& idLabel)
{
    const TCatalogueRows rows(catalogue, langCode, idLabel);
    std::vector<QString> texts;
    texts.reserve(catalogue.Items.size());
    for (int row = 0; row < rows.rowCount(); ++row)
        texts.push_back(rows.loweredRowText(row));
    return texts;
}

using TSortRanks = TTemplateListModel::TSortRanks;

std::vector<TSortRanks> ranksOf(const std::vector<std::unique_ptr<TTemplateItem>>& items)
{
    const size_t count = items.size();
    std::vector<TSortRanks> ranks(count);
    if (count < 2)
        return ranks;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The tie-break text names an item's style and theme too, so it hardly ever repeats.
    const auto tieText = [](const TTemplateItem& it) { return TemplateTexts::TieBreakKey(it); };
    rankByCollation(collator, items, false, tieText, ranks, &TSortRanks::tie);
    rankByCollation(
        collator, items, true, [](const TTemplateItem& it) { return it.Style; }, ranks, &TSortRanks::style);
    rankByCollation(
        collator, items, true, [](const TTemplateItem& it) { return it.Theme; }, ranks, &TSortRanks::theme);
    const auto tagsText = [](const TTemplateItem& it) { return TemplateTexts::TagsKey(it); };
    rankByCollation(collator, items, true, tagsText, ranks, &TSortRanks::tags);
    return ranks;
}

// Orders items, and the ranks and texts parallel to them, by the column's rank (or the star) above the
// tie-break rank. texts may be empty (not made yet).
void sortRows(std::vector<std::unique_ptr<TTemplateItem>>& items, std::vector<TSortRanks>& ranks,
              std::vector<QString>& texts, int column, Qt::SortOrder sortOrder)
{
    const size_t count = items.size();
    if (count < 2)
        return;
    // One integer per item orders it: the clicked column's rank (or the star) above the tie-break rank. With
    // the position as the last key, an unstable sort keeps equal items in their order, as a stable one would;
    // descending flips the key, not the position, so equal items keep their order there too.
    const bool descending = sortOrder == Qt::DescendingOrder;
    std::vector<std::pair<quint64, quint32>> order(count);
    for (size_t i = 0; i < count; ++i) {
        const TSortRanks& rank = ranks[i];
        quint64 primary = 0;
        if (column == TTemplateListModel::ColStar)
            primary = items[i]->Favourite ? 0 : 1;
        else if (column == TTemplateListModel::ColStyle)
            primary = rank.style;
        else if (column == TTemplateListModel::ColTheme)
            primary = rank.theme;
        else if (column == TTemplateListModel::ColTags)
            primary = rank.tags;
        const quint64 key = primary << 32 | rank.tie;
        order[i] = {descending ? ~key : key, quint32(i)};
    }
    std::sort(order.begin(), order.end());

    std::vector<std::unique_ptr<TTemplateItem>> sortedItems;
    sortedItems.reserve(count);
    std::vector<TSortRanks> sortedRanks;
    sortedRanks.reserve(count);
    std::vector<QString> sortedTexts;
    const bool haveTexts = texts.size() == count;
    if (haveTexts)
        sortedTexts.reserve(count);
    for (const auto& [key, i] : order) {
        sortedItems.push_back(std::move(items[i]));
        sortedRanks.push_back(ranks[i]);
        if (haveTexts)
            sortedTexts.push_back(std::move(texts[i]));
    }
    items = std::move(sortedItems);
    ranks = std::move(sortedRanks);
    if (haveTexts)
        texts = std::move(sortedTexts);
}

} // namespace

class TTemplateListModel::TItemRows final : public ISearchableList
{
public:
    explicit TItemRows(TTemplateListModel& model) : m_model(model) {}

    int rowCount() const override { return int(m_model.m_catalogue.Items.size()); }
    int columnCount() const override { return ColumnCount; }
    bool isColumnVisible(int) const override { return true; }
    // The list paints its texts itself; the cells it reports are empty, so the hint is what gets searched.
    QString cellText(int, int) const override { return {}; }
    QString hintText(int row) const override
    {
        return TemplateTexts::Hint(*m_model.m_catalogue.Items[size_t(row)], m_model.m_catalogue, m_model.m_langCode,
                                   m_model.m_idLabel);
    }
    void setRowVisible(int row, bool visible) override { m_model.m_catalogue.Items[size_t(row)]->Visible = visible; }
    QString loweredRowText(int row) const override
    {
        if (size_t(row) < m_model.m_rowTexts.size())
            return m_model.m_rowTexts[size_t(row)];
        return ISearchableList::loweredRowText(row);
    }

private:
    TTemplateListModel& m_model;
};

TTemplateListModel::TTemplateListModel(TCatalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent),
      m_catalogue(catalogue), m_headers{QString(), QStringLiteral("Template"), QStringLiteral("Style"),
                                        QStringLiteral("Theme"), QStringLiteral("Tags")},
      m_allRows(std::make_unique<TItemRows>(*this))
{}

TTemplateListModel::~TTemplateListModel() = default;

int TTemplateListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

int TTemplateListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TTemplateListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::ToolTipRole)
        return hint(index.row());
    // Cell texts stay empty: the delegate paints the two-line cells from the item.
    return {};
}

QVariant TTemplateListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return m_headers.at(section);
    return {};
}

bool TTemplateListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_headers[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags TTemplateListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TTemplateListModel::detach()
{
    beginResetModel();
    m_attached = false;
    m_visible.clear();
    m_rowTexts.clear();
    m_ranks.clear();
    endResetModel();
}

std::shared_ptr<TTemplateListModel::TPrepared> TTemplateListModel::Prepare(TCatalogue& catalogue,
                                                                           const QString& langCode,
                                                                           const QString& templateIdLabel,
                                                                           int sortColumn, Qt::SortOrder order)
{
    auto prepared = std::make_shared<TPrepared>();
    prepared->langCode = langCode;
    prepared->templateIdLabel = templateIdLabel;
    prepared->sortColumn = sortColumn;
    prepared->sortOrder = order;
    prepared->rowTexts = rowTextsOf(catalogue, langCode, templateIdLabel);
    prepared->ranks = ranksOf(catalogue.Items);
    sortRows(catalogue.Items, prepared->ranks, prepared->rowTexts, sortColumn, order);
    prepared->itemCount = catalogue.Items.size();
    return prepared;
}

void TTemplateListModel::attach(const QString& langCode, const QString& templateIdLabel,
                                std::shared_ptr<TPrepared> prepared)
{
    beginResetModel();
    m_attached = true;
    m_langCode = langCode;
    m_idLabel = templateIdLabel;
    for (auto& item : m_catalogue.Items)
        item->Visible = true;
    if (prepared && prepared->itemCount == m_catalogue.Items.size() && prepared->langCode == langCode &&
        prepared->templateIdLabel == templateIdLabel) {
        m_rowTexts = std::move(prepared->rowTexts);
        m_ranks = std::move(prepared->ranks);
        if (prepared->sortColumn == m_sortColumn && prepared->sortOrder == m_sortOrder)
            m_sortDirty = false;
        else
            sortItems(); // the header was clicked while the catalogue loaded
    } else {
        rebuildTexts();
        rebuildRanks();
        sortItems();
    }
    rebuildVisible();
    endResetModel();
}

void TTemplateListModel::refreshTexts(const QString& langCode, const QString& templateIdLabel)
{
    m_langCode = langCode;
    m_idLabel = templateIdLabel;
    if (m_attached)
        rebuildTexts();
    if (!m_visible.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::ToolTipRole});
}

void TTemplateListModel::rebuildTexts()
{
    m_rowTexts = rowTextsOf(m_catalogue, m_langCode, m_idLabel);
}

void TTemplateListModel::rebuildVisible()
{
    m_visible.clear();
    if (!m_attached)
        return;
    const auto& items = m_catalogue.Items;
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[size_t(i)]->Visible)
            m_visible.push_back(i);
    }
}

TTemplateItem* TTemplateListModel::item(int row) const
{
    if (row < 0 || row >= int(m_visible.size()))
        return nullptr;
    return m_catalogue.Items[size_t(m_visible[size_t(row)])].get();
}

TTemplateItem* TTemplateListModel::item(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return item(index.row());
}

int TTemplateListModel::rowOf(const TTemplateItem* wanted) const
{
    if (!wanted)
        return -1;
    for (size_t row = 0; row < m_visible.size(); ++row) {
        if (m_catalogue.Items[size_t(m_visible[row])].get() == wanted)
            return int(row);
    }
    return -1;
}

QString TTemplateListModel::hint(int row) const
{
    const TTemplateItem* it = item(row);
    return it ? TemplateTexts::Hint(*it, m_catalogue, m_langCode, m_idLabel) : QString();
}

ISearchableList& TTemplateListModel::allRows()
{
    return *m_allRows;
}

void TTemplateListModel::beginFilter() {}

void TTemplateListModel::endFilter()
{
    relayout(QAbstractItemModel::NoLayoutChangeHint, m_sortDirty);
}

void TTemplateListModel::setSort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    if (!m_attached) {
        m_sortDirty = false;
        return;
    }
    relayout(QAbstractItemModel::VerticalSortHint, true);
}

void TTemplateListModel::relayout(QAbstractItemModel::LayoutChangeHint hint, bool sort)
{
    emit layoutAboutToBeChanged({}, hint);
    const QModelIndexList before = persistentIndexList();
    std::vector<const TTemplateItem*> items;
    items.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        items.push_back(item(index));
    if (sort)
        sortItems();
    rebuildVisible();
    updatePersistent(before, items);
    emit layoutChanged({}, hint);
}

void TTemplateListModel::updatePersistent(const QModelIndexList& before, const std::vector<const TTemplateItem*>& items)
{
    if (before.isEmpty())
        return;
    // One pass over the visible rows answers every persistent index (the view holds only a few).
    std::unordered_map<const TTemplateItem*, int> rows;
    for (const TTemplateItem* it : items) {
        if (it)
            rows.emplace(it, -1);
    }
    for (size_t row = 0; row < m_visible.size() && !rows.empty(); ++row) {
        auto found = rows.find(m_catalogue.Items[size_t(m_visible[row])].get());
        if (found != rows.end())
            found->second = int(row);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto found = items[size_t(i)] ? rows.find(items[size_t(i)]) : rows.end();
        if (found == rows.end() || found->second < 0)
            after.append(QModelIndex());
        else
            after.append(index(found->second, before[i].column()));
    }
    changePersistentIndexList(before, after);
}

void TTemplateListModel::rebuildRanks()
{
    m_ranks = ranksOf(m_catalogue.Items);
}

void TTemplateListModel::sortItems()
{
    m_sortDirty = false;
    if (m_ranks.size() != m_catalogue.Items.size())
        rebuildRanks();
    sortRows(m_catalogue.Items, m_ranks, m_rowTexts, m_sortColumn, m_sortOrder);
}

void TTemplateListModel::toggleFavourite(int row)
{
    TTemplateItem* it = item(row);
    if (!Favourites::ToggleFavourite(it))
        return;
    if (m_sortColumn == ColStar)
        m_sortDirty = true;
    emit dataChanged(index(row, ColStar), index(row, ColumnCount - 1));
    emit favouriteChanged(it);
}
