#pragma once

#include <QFont>
#include <QLatin1String>

class QColor;
class QLabel;
class QString;
class QWidget;
class TClickLabel;

// The makers the window's areas build their components with. Every component gets its object name here,
// so the language files and the tests reach it by name.
namespace AreaWidgets {

template <typename T> T* named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// Fills the widget's background with colour; its children inherit it as their window colour.
void fillBackground(QWidget* widget, const QColor& colour);
QWidget* panel(QWidget* parent, const char* name, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);
// Plain text, never rich text: the language files' texts are shown as written.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QColor& colour);
QLabel* label(QWidget* parent, const char* name, const QString& text);
// A white label whose text wraps at word boundaries.
QLabel* wrapLabel(QWidget* parent, const char* name, const QString& text);
// A text that acts when clicked and is underlined under the mouse.
TClickLabel* link(QWidget* parent, const char* name, const QString& text, const QColor& colour);
QFont boldFont(QFont font);

} // namespace AreaWidgets
