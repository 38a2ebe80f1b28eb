#include "support/widgets/WrapLabel.h"

TWrapLabel::TWrapLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
}

void TWrapLabel::checkInputs() const
{
    // Compared at every call rather than tracked: a language file sets text and font through the property
    // system, past any setter this class could hide.
    if (text() == m_text && font() == m_font && contentsMargins() == m_margins && maximumWidth() == m_maximumWidth)
        return;
    m_text = text();
    m_font = font();
    m_margins = contentsMargins();
    m_maximumWidth = maximumWidth();
    m_sizeHint = QSize();
    m_minimumSizeHint = QSize();
    m_heights.fill(THeight{});
    m_next = 0;
}

QSize TWrapLabel::sizeHint() const
{
    checkInputs();
    if (!m_sizeHint.isValid())
        m_sizeHint = QLabel::sizeHint();
    return m_sizeHint;
}

QSize TWrapLabel::minimumSizeHint() const
{
    checkInputs();
    if (!m_minimumSizeHint.isValid())
        m_minimumSizeHint = QLabel::minimumSizeHint();
    return m_minimumSizeHint;
}

int TWrapLabel::heightForWidth(int width) const
{
    checkInputs();
    for (const THeight& known : m_heights) {
        if (known.width == width)
            return known.height;
    }
    const int height = QLabel::heightForWidth(width);
    m_heights[m_next] = {width, height};
    m_next = (m_next + 1) % int(m_heights.size());
    return height;
}
