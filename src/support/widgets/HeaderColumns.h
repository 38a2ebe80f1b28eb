#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemModel;

// One horizontal header section of a model, as an object whose caption can be set by name.
class THeaderColumn final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(THeaderColumn)
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    THeaderColumn(QAbstractItemModel* model, int section, QObject* parent);

    int id() const { return m_section; }
    QString text() const;
    void setText(const QString& text);

private:
    QPointer<QAbstractItemModel> m_model;
    int m_section;
};

// The columns of a view's header as a collection of objects (`Columns`), so the language files reach a
// column caption by number as they reach any other property: `vstList.Header.Columns[1].Text`.
class THeaderColumns final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(THeaderColumns)
    Q_PROPERTY(QObjectList Columns READ columns)

public:
    THeaderColumns(QAbstractItemModel* model, QObject* parent);

    QObjectList columns() const { return m_columns; }

private:
    QObjectList m_columns;
};
