#pragma once

#include "catalogue/Catalogue.h"
#include "support/TextSearch.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <vector>

// The template list's model: a flat table over TCatalogue::Items in list-row order. Filtering sets each
// item's Visible flag; the model shows the visible items through an index rebuilt once per filtering, so
// the view never hides rows one by one. Sorting reorders the catalogue's items themselves, by integer ranks
// that attach() takes from the collation keys once per load, so a header click compares no text.
class TTemplateListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTemplateListModel)

public:
    enum Column { ColStar, ColTemplate, ColStyle, ColTheme, ColTags, ColumnCount };

    explicit TTemplateListModel(TCatalogue& catalogue, QObject* parent = nullptr);
    ~TTemplateListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    TCatalogue& catalogue() const { return m_catalogue; }

    // What a list needs of a catalogue before it shows it: the searched text and the sort ranks of every
    // item, the items sorted. Made by Prepare on any thread from a catalogue nothing shows yet.
    struct TPrepared;
    // An item's place in the collation order of each sort text: equal texts (case-blind) share a rank.
    struct TSortRanks
    {
        quint32 tie = 0;
        quint32 style = 0;
        quint32 theme = 0;
        quint32 tags = 0;
    };
    static std::shared_ptr<TPrepared> Prepare(TCatalogue& catalogue, const QString& langCode,
                                              const QString& templateIdLabel, int sortColumn, Qt::SortOrder order);

    // A load rebuilds the catalogue: detach() makes the list empty first, attach() shows the rebuilt catalogue
    // (sorted, every item visible) with one reset. prepared, when it was made from this catalogue with the same
    // texts and sort, saves attach() the ranking and sorting; without it attach() does that work itself.
    void detach();
    void attach(const QString& langCode, const QString& templateIdLabel, std::shared_ptr<TPrepared> prepared = nullptr);
    // Rebuilds the cached search texts after the texts they are made of changed (language, id label).
    void refreshTexts(const QString& langCode, const QString& templateIdLabel);

    // Visible rows.
    TTemplateItem* item(int row) const;
    TTemplateItem* item(const QModelIndex& index) const;
    int rowOf(const TTemplateItem* item) const; // -1 when hidden or unknown
    QString hint(int row) const;

    // All items, hidden ones included, for the search; the searched text is cached per item.
    ISearchableList& allRows();

    // The filtering's update bracket: between the two calls the items' Visible flags may change; the end
    // rebuilds the visible index once (and sorts when a sort key changed meanwhile).
    void beginFilter();
    void endFilter();

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void setSort(int column, Qt::SortOrder order);

    // Flips the star of a visible row. When the list is sorted by the star column the new order is applied
    // at the next filtering, as the list re-sorts only at the end of an update.
    void toggleFavourite(int row);

signals:
    void favouriteChanged(TTemplateItem* item);

private:
    class TItemRows;
    friend class TItemRows;

    // Re-sorts (when asked) and rebuilds the visible rows inside one layout change, keeping the view's
    // persistent indices (focus, selection) on their items.
    void relayout(QAbstractItemModel::LayoutChangeHint hint, bool sort);
    void rebuildVisible();
    void rebuildTexts();
    void rebuildRanks();
    void sortItems();
    void updatePersistent(const QModelIndexList& before, const std::vector<const TTemplateItem*>& items);

    TCatalogue& m_catalogue;
    std::vector<int> m_visible;      // indices into Items, ascending
    std::vector<QString> m_rowTexts; // lower-cased searched text per item, parallel to Items
    std::vector<TSortRanks> m_ranks; // parallel to Items
    QStringList m_headers;
    QString m_langCode;
    QString m_idLabel;
    int m_sortColumn = ColTemplate;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_attached = false;
    bool m_sortDirty = false;
    std::unique_ptr<TItemRows> m_allRows;
};

struct TTemplateListModel::TPrepared
{
    QString langCode;
    QString templateIdLabel;
    int sortColumn = ColTemplate;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    size_t itemCount = 0;
    std::vector<QString> rowTexts; // parallel to the sorted Items
    std::vector<TSortRanks> ranks; // parallel to the sorted Items
};
