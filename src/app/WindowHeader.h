#pragma once

#include <QWidget>

class QLabel;
class TClickLabel;

// The band across the window's top: the title picture, the path of the list shown with its count, the link
// to all templates, and at the right edge the version and the three page buttons.
class TWindowHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWindowHeader)

public:
    explicit TWindowHeader(QWidget* parent);

    // Keeps the page buttons and the version at the right edge; due after a resize and a new version text.
    void layoutRightEdge();

    QLabel* imgTitle() const { return m_imgTitle; }
    QWidget* shpPath() const { return m_shpPath; }
    QLabel* lbWhere() const { return m_lbWhere; }
    QLabel* lbTCount() const { return m_lbTCount; }
    TClickLabel* lbAll() const { return m_lbAll; }
    QLabel* lbVersion() const { return m_lbVersion; }
    TClickLabel* imgWelcome() const { return m_imgWelcome; }
    TClickLabel* imgFavs() const { return m_imgFavs; }
    TClickLabel* imgAbout() const { return m_imgAbout; }

private:
    QLabel* m_imgTitle = nullptr;
    QWidget* m_shpPath = nullptr;
    QLabel* m_lbWhere = nullptr;
    QLabel* m_lbTCount = nullptr;
    TClickLabel* m_lbAll = nullptr;
    QLabel* m_lbVersion = nullptr;
    TClickLabel* m_imgWelcome = nullptr;
    TClickLabel* m_imgFavs = nullptr;
    TClickLabel* m_imgAbout = nullptr;
};
