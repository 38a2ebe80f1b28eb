#pragma once

#include <QWidget>

class TClickLabel;

// The page the program opens on: a greeting, how to browse, the quick buttons to the common categories and
// the list of the file formats templates come in.
class TWelcomePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWelcomePage)

public:
    explicit TWelcomePage(QWidget* parent);

    TClickLabel* imgQBracket() const { return m_imgQBracket; }
    TClickLabel* imgQRR() const { return m_imgQRR; }
    TClickLabel* imgQSet() const { return m_imgQSet; }
    TClickLabel* imgQFavs() const { return m_imgQFavs; }
    TClickLabel* imgQAll() const { return m_imgQAll; }

private:
    QWidget* createQuickButtons();
    QWidget* createFormatList();

    TClickLabel* m_imgQBracket = nullptr;
    TClickLabel* m_imgQRR = nullptr;
    TClickLabel* m_imgQSet = nullptr;
    TClickLabel* m_imgQFavs = nullptr;
    TClickLabel* m_imgQAll = nullptr;
};
