#pragma once

#include <QMimeData>
#include <QPixmap>
#include <QTreeView>

#include <functional>
#include <memory>
#include <optional>

class TTemplateListModel;
class THeaderColumns;

// The file a row drags out and the picture the drag shows.
struct TDragFile
{
    QString path;      // the chosen variant's file; empty: the row offers nothing
    QPixmap thumbnail; // null: a plain page stands in
};

// What dragging a row offers, built before the drag runs.
struct TDragOffer
{
    std::unique_ptr<QMimeData> mimeData;
    Qt::DropActions actions = Qt::IgnoreAction;
    QPixmap pixmap;
    QPoint hotSpot;
};

// The template list `vstList`: a flat, sortable list of two-line rows. It tracks the hot row for the grey
// star, draws the empty-list message, reports star clicks and its keys to the window, and lets a row be
// dragged out as the file the window names for it. The selection takes the focused colour only while the
// list has the keyboard focus, which also frames the current row.
class TTemplateListView final : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTemplateListView)
    // The column captions by number, for the language files.
    Q_PROPERTY(QObject* Header READ headerColumns)

public:
    explicit TTemplateListView(QWidget* parent = nullptr);

    void setListModel(TTemplateListModel* model);
    TTemplateListModel* listModel() const { return m_model; }

    int hotRow() const { return m_hotRow; }
    // The star strip: left of column 0's right edge in list coordinates, whatever the column order.
    bool inStarArea(const QPoint& viewportPos) const;
    // The text drawn while no row is visible; read at paint time so a language change shows at once.
    void setEmptyTextSource(std::function<QString()> source);
    // Applies the width rule: columns 2 to 4 get 17 % of the list's width each, column 1 the rest.
    void applyColumnWidths();
    int defaultRowHeight() const { return m_rowHeight; }
    QObject* headerColumns() const;

    // Names the file a row drags out, asked when a drag starts (the list does not know the detail panel's
    // choices). Without a source no row is dragged.
    void setDragSource(std::function<TDragFile(int row)> source);
    // What dragging row offers: the file's URL, for copying only; nothing when the source names no existing
    // file.
    std::optional<TDragOffer> dragOffer(int row) const;

signals:
    void starClicked(int row);
    void categoryUpRequested();
    void openRequested();
    void previewRequested(); // Space: a quick look at the focused row
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHotRow(int row);
    void updateCursor(const QPoint& viewportPos);
    // Runs the drag of row; false when the row offers nothing.
    bool startRowDrag(int row);

    TTemplateListModel* m_model = nullptr;
    THeaderColumns* m_headerColumns = nullptr;
    std::function<QString()> m_emptyText;
    std::function<TDragFile(int)> m_dragSource;
    QPoint m_pressPos;
    int m_pressRow = -1; // the row a left press may drag, -1: none
    int m_hotRow = -1;
    bool m_inDoubleClick = false;
    int m_rowHeight = 0;
};
