#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QGridLayout;
class QRadioButton;

// A framed group of radio buttons addressed by item index, laid out column by column, as the window's
// paper and orientation choices are. The items and the index are properties, so the language files can
// translate the item texts by name.
class TRadioGroup final : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)

public:
    // name is the objectName; the buttons are named name + "Item" + index.
    TRadioGroup(const QString& name, const QString& title, const QStringList& items, int columns,
                QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TRadioGroup)

    QStringList items() const;
    // Same number of items: the buttons are renamed in place and the selection stays.
    void setItems(const QStringList& items);

    int itemIndex() const;        // -1 when no item is selected
    void setItemIndex(int index); // out of range: nothing selected
    QString itemText() const;     // the selected item's text, empty when none
    QRadioButton* button(int index) const;
    int count() const { return m_buttons.size(); }

signals:
    // The person clicked an item (not emitted for setItemIndex).
    void clicked(int index);
    void itemIndexChanged(int index);

private:
    void rebuild(const QStringList& items);

    QButtonGroup m_group;
    QGridLayout* m_layout = nullptr;
    QList<QRadioButton*> m_buttons;
    int m_columns = 1;
};
