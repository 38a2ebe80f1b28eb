/*
 * Builds and maintains a grid of radio buttons inside a group box, held in an exclusive
 * QButtonGroup whose button ids equal the item indexes. The constructor wires the group's click
 * and toggle signals to the widget's own signals, then rebuild creates one button per text.
 * setItems rebuilds only when the count changes and otherwise just renames. The selection lives
 * only in the button group, so rebuild reads it before deleting the buttons and restores it
 * afterwards; an index past the new count leaves nothing selected.
 */
#include "support/widgets/RadioGroup.h"

#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& name, const QString& title, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(title, parent), m_layout(new QGridLayout(this)), m_columns(qMax(1, columns))
{
    setObjectName(name);
    m_group.setExclusive(true);
    connect(&m_group, &QButtonGroup::idClicked, this, &TRadioGroup::clicked);
    // idToggled fires for the button losing the check as well as the one gaining it; only the
    // gaining one is reported, so one change of selection emits itemIndexChanged once.
    connect(&m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
    rebuild(items);
}

QStringList TRadioGroup::items() const
{
    QStringList texts;
    for (const QRadioButton* button : m_buttons)
        texts << button->text();
    return texts;
}

void TRadioGroup::setItems(const QStringList& items)
{
    if (items.size() == m_buttons.size()) {
        for (int i = 0; i < items.size(); ++i)
            m_buttons.at(i)->setText(items.at(i));
        return;
    }
    rebuild(items);
}

void TRadioGroup::rebuild(const QStringList& items)
{
    const int selected = itemIndex();
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Items fill the first column top to bottom before the next column starts.
    const int rows = (items.size() + m_columns - 1) / m_columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        button->setObjectName(objectName() + QStringLiteral("Item") + QString::number(i));
        m_group.addButton(button, i);
        // Example: 5 items in 2 columns give rows = 3, so item 4 lands at row 4 % 3 = 1, column 4
        // / 3 = 1.
        m_layout->addWidget(button, i % qMax(1, rows), i / qMax(1, rows));
        m_buttons << button;
    }
    setItemIndex(selected);
}

int TRadioGroup::itemIndex() const
{
    return m_group.checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons.at(index)->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last button.
    m_group.setExclusive(false);
    for (QRadioButton* button : std::as_const(m_buttons))
        button->setChecked(false);
    m_group.setExclusive(true);
}

QString TRadioGroup::itemText() const
{
    const int index = itemIndex();
    return index >= 0 ? m_buttons.at(index)->text() : QString();
}

QRadioButton* TRadioGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}
