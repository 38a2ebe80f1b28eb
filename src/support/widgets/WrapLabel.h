#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

#include <array>

// A word-wrapped label that remembers its size hints and the heights it computed for its last few widths.
// Layouts ask a wrapped label for them again and again while they settle, and a plain QLabel forgets its
// hints at every style or palette change of an ancestor and then lays the whole text out anew, several
// times per answer.
class TWrapLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWrapLabel)

public:
    explicit TWrapLabel(QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // Forgets what was computed for other text, font or geometry limits.
    void checkInputs() const;

    struct THeight
    {
        int width = -1;
        int height = 0;
    };

    // What the remembered heights were computed for; a change of either forgets them.
    mutable QString m_text;
    mutable QFont m_font;
    mutable QMargins m_margins;
    mutable int m_maximumWidth = 0;
    mutable QSize m_sizeHint;
    mutable QSize m_minimumSizeHint;
    mutable std::array<THeight, 8> m_heights{};
    mutable int m_next = 0;
};
