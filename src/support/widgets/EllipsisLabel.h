#pragma once

#include <QLabel>

// A label that shows as much of its text as fits and ends with an ellipsis, so a long title never widens
// the layout it sits in.
class TEllipsisLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEllipsisLabel)

public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
