#include "browser/list/TemplateListModel.h"

#include "browser/list/TemplateTexts.h"
#include "settings/Favourites.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <unordered_map>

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
    QString uncachedRowText(int row) const { return ISearchableList::loweredRowText(row); }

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
    endResetModel();
}

void TTemplateListModel::attach(const QString& langCode, const QString& templateIdLabel)
{
    beginResetModel();
    m_attached = true;
    m_langCode = langCode;
    m_idLabel = templateIdLabel;
    for (auto& item : m_catalogue.Items)
        item->Visible = true;
    rebuildTexts();
    sortItems();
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
    m_rowTexts.clear();
    m_rowTexts.reserve(m_catalogue.Items.size());
    for (int row = 0; row < int(m_catalogue.Items.size()); ++row)
        m_rowTexts.push_back(m_allRows->uncachedRowText(row));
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

void TTemplateListModel::sortItems()
{
    m_sortDirty = false;
    auto& items = m_catalogue.Items;
    const size_t count = items.size();
    if (count < 2)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sort keys are made once per item and compare like the collator does, at a fraction of its cost per
    // comparison; a sort makes n log n comparisons. Qt's keys ignore the case setting in the C locale (its
    // compare does not), so the texts are lower-cased first, which changes nothing where the case is ignored.
    const auto sortKey = [&collator](const QString& text) { return collator.sortKey(text.toLower()); };
    const int column = m_sortColumn;
    const bool byText = column != ColStar && column != ColTemplate;
    std::vector<QCollatorSortKey> keys;
    std::vector<QCollatorSortKey> ties;
    keys.reserve(byText ? count : 0);
    ties.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const TTemplateItem& it = *items[i];
        ties.push_back(sortKey(TemplateTexts::TieBreakKey(it)));
        if (column == ColStyle)
            keys.push_back(sortKey(it.Style));
        else if (column == ColTheme)
            keys.push_back(sortKey(it.Theme));
        else if (column == ColTags)
            keys.push_back(sortKey(TemplateTexts::TagsKey(it)));
    }
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    auto compare = [&](size_t a, size_t b) {
        int result = 0;
        if (column == ColStar)
            result = int(items[b]->Favourite) - int(items[a]->Favourite);
        else if (byText)
            result = keys[a].compare(keys[b]);
        if (result == 0)
            result = ties[a].compare(ties[b]);
        return descending ? -result : result;
    };
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(a, b) < 0; });

    std::vector<std::unique_ptr<TTemplateItem>> sortedItems;
    sortedItems.reserve(count);
    std::vector<QString> sortedTexts;
    const bool haveTexts = m_rowTexts.size() == count;
    if (haveTexts)
        sortedTexts.reserve(count);
    for (size_t i : order) {
        sortedItems.push_back(std::move(items[i]));
        if (haveTexts)
            sortedTexts.push_back(std::move(m_rowTexts[i]));
    }
    items = std::move(sortedItems);
    if (haveTexts)
        m_rowTexts = std::move(sortedTexts);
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
