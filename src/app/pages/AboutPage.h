#pragma once

#include <QWidget>

class QPlainTextEdit;

// The About page: the version and catalogue statistics above a line, the licence below.
class TAboutPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAboutPage)

public:
    explicit TAboutPage(QWidget* parent);

    QPlainTextEdit* mVer() const { return m_mVer; }
    QPlainTextEdit* mLic() const { return m_mLic; }

private:
    QPlainTextEdit* m_mVer = nullptr;
    QPlainTextEdit* m_mLic = nullptr;
};
