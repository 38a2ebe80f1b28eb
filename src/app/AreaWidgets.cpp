/*
 * Builds the components that make up the window's areas. Each maker creates a widget under its
 * parent, names it through named, and sets plain-text format and colours. The colour helpers copy
 * the widget's palette, change one role and set the palette back. That copy is why a widget's
 * other palette roles survive.
 */
#include "app/AreaWidgets.h"

#include "support/widgets/ClickLabel.h"
#include "support/widgets/WrapLabel.h"

#include <QLabel>
#include <QPalette>

namespace AreaWidgets {

void fillBackground(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    // Without auto-fill, a plain QWidget does not paint its Window role, so the colour set above
    // would not show.
    widget->setAutoFillBackground(true);
}

QWidget* panel(QWidget* parent, const char* name, const QColor& colour)
{
    auto* widget = named(new QWidget(parent), name);
    fillBackground(widget, colour);
    return widget;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    // Both roles are set: labels draw with WindowText, while text boxes such as QPlainTextEdit
    // draw with Text.
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    widget->setPalette(pal);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QColor& colour)
{
    auto* widget = named(new QLabel(text, parent), name);
    widget->setTextFormat(Qt::PlainText);
    setTextColour(widget, colour);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    // White is the default text colour for labels on the window's coloured panels.
    return label(parent, name, text, Qt::white);
}

QLabel* wrapLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* widget = named(new TWrapLabel(parent), name);
    widget->setText(text);
    widget->setTextFormat(Qt::PlainText);
    setTextColour(widget, Qt::white);
    return widget;
}

TClickLabel* link(QWidget* parent, const char* name, const QString& text, const QColor& colour)
{
    auto* widget = named(new TClickLabel(parent), name);
    widget->setText(text);
    widget->setTextFormat(Qt::PlainText);
    // The underline appears only while the mouse is over the text; the pointing-hand cursor marks
    // it as clickable.
    widget->setHoverUnderline(true);
    widget->setCursor(Qt::PointingHandCursor);
    setTextColour(widget, colour);
    return widget;
}

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace AreaWidgets
