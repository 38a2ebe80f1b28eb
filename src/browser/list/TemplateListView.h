#pragma once

#include <QTreeView>

#include <functional>

class TTemplateListModel;
class THeaderColumns;

// The template list `vstList`: a flat, sortable list of two-line rows. It tracks the hot row for the grey
// star, draws the empty-list message, and reports star clicks and its keys to the window.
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

signals:
    void starClicked(int row);
    void categoryUpRequested();
    void openRequested();
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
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

    TTemplateListModel* m_model = nullptr;
    THeaderColumns* m_headerColumns = nullptr;
    std::function<QString()> m_emptyText;
    int m_hotRow = -1;
    bool m_inDoubleClick = false;
    int m_rowHeight = 0;
};
