#include "support/widgets/HeaderColumns.h"

#include <QAbstractItemModel>

THeaderColumn::THeaderColumn(QAbstractItemModel* model, int section, QObject* parent)
    : QObject(parent), m_model(model), m_section(section)
{}

QString THeaderColumn::text() const
{
    return m_model ? m_model->headerData(m_section, Qt::Horizontal).toString() : QString();
}

void THeaderColumn::setText(const QString& text)
{
    if (m_model)
        m_model->setHeaderData(m_section, Qt::Horizontal, text);
}

THeaderColumns::THeaderColumns(QAbstractItemModel* model, QObject* parent) : QObject(parent)
{
    // The list's columns are fixed by its model; a model with a changing column count would need these
    // rebuilt on columnsInserted/Removed.
    const int count = model ? model->columnCount() : 0;
    for (int section = 0; section < count; ++section)
        m_columns.append(new THeaderColumn(model, section, this));
}
