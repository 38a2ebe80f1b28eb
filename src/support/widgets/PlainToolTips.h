#pragma once

#include <QObject>
#include <QString>

// Shows every tool tip of the application as plain text. Qt guesses rich text from a tip that starts like
// markup, and the tips here carry texts from catalogue and language files that people edit by hand: a "<b>"
// or an "<img src=...>" in them must show as typed, never format the tip or load a picture.
class TPlainToolTips final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPlainToolTips)

public:
    // Installs the one filter on the application; later calls do nothing.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TPlainToolTips(QObject* parent);
};

// text as a tool tip that Qt shows exactly as written: escaped markup, line breaks and runs of blanks kept.
QString PlainToolTipText(const QString& text);
