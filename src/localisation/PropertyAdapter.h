#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

class QObject;

// The one place where the property names of the language files meet Qt's properties. Names are resolved
// through the meta-object system only: an object's own properties first (compared without regard to case,
// so "Visible" finds "visible" and "AccessibleName" and "AccessibleDescription" reach what a screen reader
// reads), then the aliases the files use for Qt's names:
//
//   Caption -> text, title, windowTitle    Hint -> hint, toolTip      Title -> title, windowTitle
//   Text -> text, plainText                TextHint -> placeholderText ShortCut -> shortcut
//   Lines -> plainText, text (seen as a string list of its lines)
//
// Objects reached by a path expose what the files address as Q_PROPERTYs: an object-valued property holds
// a QObject-derived pointer, a collection is a QObjectList whose items may carry an "id" property, a string
// list is a QStringList. A name that resolves to nothing is a failure; no dynamic property is ever created.
//
// A language file translates, so only the names of texts, hints, shortcuts, item lists and the flat controls'
// colours may be set (the list is at the top of PropertyAdapter.cpp; besides it, every text property whose
// name ends in "Text"). Any other name, Visible, Enabled, StyleSheet, MinimumWidth, fails exactly as a
// name that does not exist.
namespace PropertyAdapter {

// The most items a language file may put into an item list (the paper sizes, the orientations): more than
// any of the window's lists can show, a radio group of two columns filling a screen. A longer list is
// refused whole and reported; the control keeps its items.
inline constexpr qsizetype MaxListItems = 100;

// Lower-cased objectName -> the first object of that name among the root's descendants.
using TComponentIndex = QHash<QString, QObject*>;
TComponentIndex IndexComponents(const QObject* root);

// "self" (any case) is the root; any other name is looked up in index. nullptr when there is no such object.
QObject* FindComponent(QObject* root, const TComponentIndex& index, QStringView name);

// The object held by the object-valued property name of object (possibly nullptr). False with a message in
// error when there is no such property or it does not hold an object.
bool GetObjectProperty(const QObject* object, QStringView name, QObject*& value, QString& error);

// The item of the collection property name whose "id" equals number, else the item at position number.
// False with a message when the property is no collection or neither item exists.
bool GetCollectionItem(const QObject* object, QStringView name, int number, QObject*& item, QString& error);

// Sets property name of object from text, converted by the property's type: text unchanged, integers and
// characters as decimal numbers, Booleans and enumerations by element name (any case), flags as
// "[a,b]", floating point as a number, a key sequence as the number of a shortcut (virtual-key code in the
// low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt).
bool SetPropertyFromText(QObject* object, QStringView name, const QString& text, QString& error);

// Sets a key-sequence property from the text of a key combination such as "Ctrl+F". A property of any other
// type is set as by SetPropertyFromText.
bool SetShortCutFromText(QObject* object, QStringView name, const QString& text, QString& error);

// True when name of object is a string list: a QStringList property or the Lines alias.
bool IsStringList(const QObject* object, QStringView name);

// Replaces the string list name of object by one of its text forms: "TEXT" (the lines of text), "COMMATEXT"
// or "DELIMITEDTEXT" (the items of a comma text); form is compared without regard to case. Any other form
// changes nothing and is no failure. A list of more than MaxListItems items is a failure (a text seen as its
// lines, Lines, is no item list and has no limit).
bool SetStringListForm(QObject* object, QStringView name, QStringView form, const QString& text, QString& error);

// The lines of text split at CR LF, LF or CR; a final line break adds no empty line. With maxItems at 0 or
// above, at most maxItems + 1 lines are made (enough to tell that there are too many).
QStringList SplitTextLines(QStringView text, qsizetype maxItems = -1);

// The items of a delimited text: items are separated by the delimiter and by unquoted blanks; an item
// enclosed in quote characters may hold both, a doubled quote inside standing for one; a delimiter at the
// very end adds an empty item. With maxItems at 0 or above, at most maxItems + 1 items are made.
QStringList SplitDelimitedText(QStringView text, QChar delimiter = u',', QChar quote = u'"', qsizetype maxItems = -1);

} // namespace PropertyAdapter
