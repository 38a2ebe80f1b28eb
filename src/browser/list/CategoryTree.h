#pragma once

#include <QTreeWidget>

struct TCatNode;

// The sidebar's category tree `tvCats`: kinds, their groups and the template names. Top-level nodes are
// bold; the node under the mouse is drawn underlined; selecting a node expands it and collapses the branch
// selected before. Each node keeps its catalogue key; its caption may differ (a kind's label). While it has
// the keyboard focus, a white frame marks the current node.
class TCategoryTree final : public QTreeWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCategoryTree)

public:
    explicit TCategoryTree(QWidget* parent = nullptr);

    // Rebuilds the tree from the catalogue's kind nodes with repainting suspended.
    void fill(const std::vector<std::unique_ptr<TCatNode>>& kinds);

    static QString nodeKey(const QTreeWidgetItem* item);
    static int nodeLevel(const QTreeWidgetItem* item);
    QTreeWidgetItem* hotItem() const { return m_hot; }

    // Selects a node without applying it (the window applies categories on click and Enter only).
    void selectNode(QTreeWidgetItem* item);

signals:
    // Any left click in the tree, also on the node already selected.
    void treeClicked();
    void enterPressed();

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void singleExpand(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void setHot(QTreeWidgetItem* item);

    QTreeWidgetItem* m_hot = nullptr;
};
