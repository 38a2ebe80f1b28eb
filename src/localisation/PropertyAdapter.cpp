/*
 * Carries language-file assignments onto Qt objects through the meta-object system. resolve
 * matches a name against the object's own properties, ignoring case, and then against the Aliases
 * table. fileMaySet then filters the name through FileProperties or the string "...Text" rule.
 * valueFromText turns the file's text into a QVariant of the property's type, and writeValue
 * stores it. The public functions also index named descendants, walk object-valued and collection
 * properties, and split comma and line texts for string lists; each failure returns false with a
 * message in error.
 */
#include "localisation/PropertyAdapter.h"

#include "localisation/LanguageFile.h"

#include <QKeySequence>
#include <QMetaEnum>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

// Case-insensitive comparison used for the names, keys and forms a language file supplies.
bool sameText(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One file-side name and up to three Qt property names it may resolve to.
struct TAlias
{
    QStringView name;
    std::array<const char*, 3> targets; // unused places are nullptr
    bool asLines = false;               // the target is one text, seen as the list of its lines
};

// Tried in order, the first target the object has wins.
const TAlias Aliases[] = {
    {u"Caption", {"text", "title", "windowTitle"}},       {u"Hint", {"hint", "toolTip", nullptr}},
    {u"Title", {"title", "windowTitle", nullptr}},        {u"Text", {"text", "plainText", nullptr}},
    {u"TextHint", {"placeholderText", nullptr, nullptr}}, {u"ShortCut", {"shortcut", nullptr, nullptr}},
    {u"Lines", {"plainText", "text", nullptr}, true},
};

// What a language file may set. Language files translate: they carry texts, hints, shortcuts, item lists,
// column captions and the flat controls' colours, and nothing that hides, disables, resizes or restyles a
// control, so a file can never leave a window that does not show or does not answer. Besides these names,
// any text property whose name ends in "Text" (DamagedText, PlainText) is a text.
constexpr QStringView FileProperties[] = {
    u"Caption",         u"Hint",
    u"Title",           u"Text",
    u"TextHint",        u"Lines",
    u"Items",           u"ShortCut",
    u"AccessibleName",  u"AccessibleDescription",
    u"BorderColor",     u"BorderColorHot",
    u"ButtonColor",     u"ButtonColorTo",
    u"ButtonColorHot",  u"ButtonColorHotTo",
    u"ButtonColorDown", u"ButtonColorDownTo",
    u"FocusedColor",
};

// Result of resolve: an invalid property means nothing matched. asLines comes from the matching
// alias and stays false for a direct hit.
struct TResolved
{
    QMetaProperty property;
    bool asLines = false;

    // Lets callers test a failed lookup with if (!resolved).
    explicit operator bool() const { return property.isValid(); }
};

// Own properties win over aliases, so an object with a real "caption" property is set directly
// even though Caption is also an alias. Within an alias the targets are tried in order, so Caption
// on an object with both text and windowTitle reaches text.
TResolved resolve(const QObject* object, QStringView name)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (QLatin1String(property.name()).compare(name, Qt::CaseInsensitive) == 0)
            return TResolved{property};
    }
    // Reached only when no own property matched. indexOfProperty is exact-case, so the targets
    // must be spelled as Qt declares them.
    for (const TAlias& alias : Aliases) {
        if (!sameText(alias.name, name))
            continue;
        for (const char* target : alias.targets) {
            // Targets are packed from the front, so the first nullptr ends the list.
            if (!target)
                break;
            const int index = meta->indexOfProperty(target);
            if (index >= 0)
                return TResolved{meta->property(index), alias.asLines};
        }
    }
    // A default TResolved holds an invalid property and so tests false.
    return {};
}

QString className(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

QString missingProperty(const QObject* object, QStringView name)
{
    return u"Property \"%1\" does not exist in %2"_s.arg(name, className(object));
}

// what follows the class name, e.g. propertyFailure(label, u"Hint", u"is read-only") on a QLabel
// gives: Property "Hint" of QLabel is read-only.
QString propertyFailure(const QObject* object, QStringView name, QStringView what)
{
    return u"Property \"%1\" of %2 %3"_s.arg(name, className(object), what);
}

QString enumName(const QMetaEnum& menum)
{
    return QString::fromLatin1(menum.scope()) + u"::"_s + QString::fromLatin1(menum.name());
}

// Linear search over the keys ignoring case; the first match's value is returned, so "alignleft"
// finds AlignLeft.
std::optional<int> enumKey(const QMetaEnum& menum, QStringView key)
{
    for (int i = 0; i < menum.keyCount(); ++i) {
        if (QLatin1String(menum.key(i)).compare(key, Qt::CaseInsensitive) == 0)
            return menum.value(i);
    }
    return std::nullopt;
}

// Parses decimal only. The range of T is checked through the widest integer of the same
// signedness, so "300" for a uchar property is refused rather than wrapped, and a number too large
// for 64 bits fails to parse.
template <typename T> std::optional<QVariant> integerValue(const QString& text)
{
    bool ok = false;
    // Whether char takes this branch depends on whether the platform's char is signed.
    if constexpr (std::is_signed_v<T>) {
        const qlonglong number = text.toLongLong(&ok, 10);
        if (!ok || number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
            return std::nullopt;
        return QVariant::fromValue(static_cast<T>(number));
    } else {
        const qulonglong number = text.toULongLong(&ok, 10);
        if (!ok || number > std::numeric_limits<T>::max())
            return std::nullopt;
        return QVariant::fromValue(static_cast<T>(number));
    }
}

QString notInteger(const QString& text)
{
    return u"'%1' is not a valid integer value"_s.arg(text);
}

// The key of a shortcut number's low byte (a Windows virtual-key code).
std::optional<QKeyCombination> virtualKey(int code)
{
    // The contiguous ranges map by offset: 0x30..0x39 to digits and 0x41..0x5A to letters (0x46
    // gives Key_A + 5, which is F). 0x60..0x69 map to keypad digits and 0x70..0x87 to F1 through
    // F24.
    if (code >= 0x30 && code <= 0x39)
        return QKeyCombination(Qt::Key(Qt::Key_0 + (code - 0x30)));
    if (code >= 0x41 && code <= 0x5A)
        return QKeyCombination(Qt::Key(Qt::Key_A + (code - 0x41)));
    // Keypad keys share key codes with the main row and are told apart only by KeypadModifier.
    if (code >= 0x60 && code <= 0x69)
        return QKeyCombination(Qt::KeypadModifier, Qt::Key(Qt::Key_0 + (code - 0x60)));
    if (code >= 0x70 && code <= 0x87)
        return QKeyCombination(Qt::Key(Qt::Key_F1 + (code - 0x70)));
    struct TNamedKey
    {
        int code;
        Qt::Key key;
        bool keypad;
    };
    // Codes outside the ranges are looked up one by one. 0x6D and 0xBD both give Key_Minus and
    // differ only in the keypad flag.
    static constexpr TNamedKey NamedKeys[] = {
        {0x08, Qt::Key_Backspace, false}, {0x09, Qt::Key_Tab, false},          {0x0D, Qt::Key_Return, false},
        {0x13, Qt::Key_Pause, false},     {0x1B, Qt::Key_Escape, false},       {0x20, Qt::Key_Space, false},
        {0x21, Qt::Key_PageUp, false},    {0x22, Qt::Key_PageDown, false},     {0x23, Qt::Key_End, false},
        {0x24, Qt::Key_Home, false},      {0x25, Qt::Key_Left, false},         {0x26, Qt::Key_Up, false},
        {0x27, Qt::Key_Right, false},     {0x28, Qt::Key_Down, false},         {0x2C, Qt::Key_Print, false},
        {0x2D, Qt::Key_Insert, false},    {0x2E, Qt::Key_Delete, false},       {0x6A, Qt::Key_Asterisk, true},
        {0x6B, Qt::Key_Plus, true},       {0x6D, Qt::Key_Minus, true},         {0x6E, Qt::Key_Period, true},
        {0x6F, Qt::Key_Slash, true},      {0xBA, Qt::Key_Semicolon, false},    {0xBB, Qt::Key_Equal, false},
        {0xBC, Qt::Key_Comma, false},     {0xBD, Qt::Key_Minus, false},        {0xBE, Qt::Key_Period, false},
        {0xBF, Qt::Key_Slash, false},     {0xC0, Qt::Key_QuoteLeft, false},    {0xDB, Qt::Key_BracketLeft, false},
        {0xDC, Qt::Key_Backslash, false}, {0xDD, Qt::Key_BracketRight, false}, {0xDE, Qt::Key_Apostrophe, false},
    };
    for (const TNamedKey& named : NamedKeys) {
        if (named.code == code)
            return QKeyCombination(named.keypad ? Qt::KeypadModifier : Qt::NoModifier, named.key);
    }
    // Any other code has no key, so a modifier without a key, such as 0x2000 alone, makes the
    // whole number invalid.
    return std::nullopt;
}

// The shortcut numbers of the files: virtual-key code in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000
// Alt. Zero is no shortcut.
std::optional<QKeySequence> shortCutFromNumber(int number)
{
    // Zero yields an empty QKeySequence, which clears the shortcut rather than failing.
    if (number == 0)
        return QKeySequence();
    constexpr int Shift = 0x2000;
    constexpr int Ctrl = 0x4000;
    constexpr int Alt = 0x8000;
    // A negative number, or any bit outside the low byte and the three modifier bits, is refused;
    // 0x1046 fails because of bit 0x1000.
    if (number < 0 || (number & ~(0xFF | Shift | Ctrl | Alt)) != 0)
        return std::nullopt;
    const std::optional<QKeyCombination> key = virtualKey(number & 0xFF);
    if (!key)
        return std::nullopt;
    // Starting from the key's own modifiers keeps the KeypadModifier from virtualKey. E.g. 0x4046
    // gives Ctrl+F, and 0xA060 gives Alt+Shift with keypad 0.
    Qt::KeyboardModifiers modifiers = key->keyboardModifiers();
    if (number & Shift)
        modifiers |= Qt::ShiftModifier;
    if (number & Ctrl)
        modifiers |= Qt::ControlModifier;
    if (number & Alt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, key->key()));
}

// Flag enums take a comma list, optionally in brackets, e.g. "[AlignLeft, AlignTop]", and OR the
// elements together. Empty elements are skipped, so "[]" or "" stores 0. A plain enum needs the
// whole text, as given, to be one key.
bool enumFromText(const QMetaEnum& menum, const QString& text, QVariant& value, QString& error)
{
    if (menum.isFlag()) {
        QStringView elements = QStringView(text).trimmed();
        if (elements.startsWith(u'[') && elements.endsWith(u']'))
            elements = elements.mid(1, elements.size() - 2);
        int flags = 0;
        for (const QStringView element : elements.split(u',')) {
            const QStringView name = element.trimmed();
            if (name.isEmpty())
                continue;
            const std::optional<int> flag = enumKey(menum, name);
            if (!flag) {
                error = u"'%1' is not a valid %2 value"_s.arg(name, enumName(menum));
                return false;
            }
            flags |= *flag;
        }
        value = flags;
        return true;
    }
    const std::optional<int> key = enumKey(menum, text);
    if (!key) {
        error = u"'%1' is not a valid %2 value"_s.arg(text, enumName(menum));
        return false;
    }
    value = *key;
    return true;
}

// Enums are checked before the switch because an enum property's metaType is the enum's own type,
// not one of the cases below.
bool valueFromText(const QObject* object, QStringView name, const QMetaProperty& property, const QString& text,
                   QVariant& value, QString& error)
{
    if (property.isEnumType())
        return enumFromText(property.enumerator(), text, value, error);

    // The integer cases only fill number and break. The shared check after the switch turns an
    // empty result into the "not a valid integer" message.
    std::optional<QVariant> number;
    const QMetaType type = property.metaType();
    switch (type.id()) {
    case QMetaType::QString:
        // Strings are the only type passed through DisplayText; every other type reads the raw
        // text.
        value = LanguageFile::DisplayText(text);
        return true;
    case QMetaType::Bool:
        // Only "true" or "false" in any case; "1", "yes" and the like are refused.
        if (sameText(text, u"true") || sameText(text, u"false")) {
            value = sameText(text, u"true");
            return true;
        }
        error = u"'%1' is not a valid boolean value"_s.arg(text);
        return false;
    case QMetaType::Int:
        number = integerValue<int>(text);
        break;
    case QMetaType::UInt:
        number = integerValue<uint>(text);
        break;
    case QMetaType::Long:
        number = integerValue<long>(text);
        break;
    case QMetaType::ULong:
        number = integerValue<ulong>(text);
        break;
    case QMetaType::LongLong:
        number = integerValue<qlonglong>(text);
        break;
    case QMetaType::ULongLong:
        number = integerValue<qulonglong>(text);
        break;
    case QMetaType::Short:
        number = integerValue<short>(text);
        break;
    case QMetaType::UShort:
        number = integerValue<ushort>(text);
        break;
    case QMetaType::Char:
        number = integerValue<char>(text);
        break;
    case QMetaType::SChar:
        number = integerValue<signed char>(text);
        break;
    case QMetaType::UChar:
        number = integerValue<uchar>(text);
        break;
    case QMetaType::QChar:
        // A character is given as its decimal code, e.g. "65" for 'A', within 0..65535. A failed
        // parse leaves number empty and ends in the integer error.
        if (const std::optional<QVariant> code = integerValue<ushort>(text))
            number = QVariant(QChar(code->value<ushort>()));
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        bool ok = false;
        const double real = text.toDouble(&ok);
        if (!ok) {
            error = u"'%1' is not a valid floating point value"_s.arg(text);
            return false;
        }
        value = type.id() == QMetaType::Float ? QVariant(float(real)) : QVariant(real);
        return true;
    }
    // Here a shortcut is a decimal number decoded by shortCutFromNumber. The "Ctrl+F" text form is
    // handled by SetShortCutFromText.
    case QMetaType::QKeySequence: {
        bool ok = false;
        const int code = text.toInt(&ok, 10);
        if (!ok) {
            error = notInteger(text);
            return false;
        }
        const std::optional<QKeySequence> shortCut = shortCutFromNumber(code);
        if (!shortCut) {
            error = u"'%1' is not a valid shortcut"_s.arg(text);
            return false;
        }
        value = *shortCut;
        return true;
    }
    default: {
        // A pointer-to-QObject property cannot be built from text, so it gets its own message
        // before the generic conversion is tried.
        if (type.flags().testFlag(QMetaType::PointerToQObject)) {
            error = propertyFailure(object, name, u"holds an object, not a value");
            return false;
        }
        // Anything else is left to QVariant::convert from a string; false means Qt has no such
        // conversion for the type.
        QVariant converted(text);
        if (converted.convert(type)) {
            value = converted;
            return true;
        }
        error = propertyFailure(object, name, u"cannot be set from text");
        return false;
    }
    }
    if (!number) {
        error = notInteger(text);
        return false;
    }
    value = *number;
    return true;
}

// QMetaProperty::write returns false when the value is not accepted, and that becomes the error.
bool writeValue(QObject* object, QStringView name, const QMetaProperty& property, const QVariant& value, QString& error)
{
    if (property.write(object, value))
        return true;
    error = propertyFailure(object, name, u"does not accept the value");
    return false;
}

// A listed name passes whatever its type. Otherwise the file's name must end in "Text", any case,
// and resolve to a QString property. So "placeholderText" passes, but a name ending in Text that
// resolves to a bool does not.
bool fileMaySet(QStringView name, const TResolved& resolved)
{
    if (std::any_of(std::begin(FileProperties), std::end(FileProperties),
                    [name](QStringView allowed) { return sameText(allowed, name); }))
        return true;
    return name.endsWith(u"Text", Qt::CaseInsensitive) && resolved.property.metaType().id() == QMetaType::QString;
}

// Resolves name to a writable property of object that a language file may set. One the files may not set is
// reported as if it did not exist: for a language file it does not.
bool writableProperty(const QObject* object, QStringView name, TResolved& resolved, QString& error)
{
    resolved = resolve(object, name);
    if (!resolved || !fileMaySet(name, resolved)) {
        error = missingProperty(object, name);
        return false;
    }
    // Checked only after the allow-list, so a forbidden read-only property is reported as missing,
    // never as read-only.
    if (!resolved.property.isWritable()) {
        error = propertyFailure(object, name, u"is read-only");
        return false;
    }
    return true;
}

} // namespace

namespace PropertyAdapter {

// findChildren searches all descendants recursively, and unnamed objects are skipped. Keys are
// lower-cased so lookups ignore case. When two objects share a name, only the first one
// findChildren returns is kept. A null root gives an empty index.
TComponentIndex IndexComponents(const QObject* root)
{
    TComponentIndex index;
    if (!root)
        return index;
    for (QObject* child : root->findChildren<QObject*>()) {
        const QString name = child->objectName();
        if (name.isEmpty())
            continue;
        const QString lowered = name.toLower();
        if (!index.contains(lowered))
            index.insert(lowered, child);
    }
    return index;
}

QObject* FindComponent(QObject* root, const TComponentIndex& index, QStringView name)
{
    // "self" is checked before the index, so a child whose objectName is "self" is never returned
    // by name.
    if (sameText(name, u"self"))
        return root;
    // Lower-cased the same way IndexComponents built its keys; an unknown name yields nullptr.
    return index.value(name.toString().toLower(), nullptr);
}

// value is reset first so callers see nullptr on every failure. A property holding a null pointer
// still counts as success. No allow-list applies here, because the property is only read.
bool GetObjectProperty(const QObject* object, QStringView name, QObject*& value, QString& error)
{
    value = nullptr;
    const TResolved resolved = resolve(object, name);
    if (!resolved) {
        error = missingProperty(object, name);
        return false;
    }
    if (!resolved.property.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        error = propertyFailure(object, name, u"is not an object");
        return false;
    }
    value = resolved.property.read(object).value<QObject*>();
    return true;
}

// Looks for a matching "id" across all items first, and only then by position. With ids 5, 6, 7,
// number 1 matches no id and falls back to the second item. Number 6 finds the item whose id is 6,
// though it sits at position 1.
bool GetCollectionItem(const QObject* object, QStringView name, int number, QObject*& item, QString& error)
{
    item = nullptr;
    const TResolved resolved = resolve(object, name);
    if (!resolved) {
        error = missingProperty(object, name);
        return false;
    }
    if (resolved.property.metaType() != QMetaType::fromType<QObjectList>()) {
        error = propertyFailure(object, name, u"is not a collection");
        return false;
    }
    const QObjectList items = resolved.property.read(object).value<QObjectList>();
    for (QObject* candidate : items) {
        // Null entries are skipped in the id search but still count as positions below.
        if (!candidate)
            continue;
        bool ok = false;
        const int id = candidate->property("id").toInt(&ok);
        if (ok && id == number) {
            item = candidate;
            return true;
        }
    }
    // An in-range position that holds nullptr leaves item null and ends as out of bounds too.
    if (number >= 0 && number < items.size())
        item = items.at(number);
    if (!item) {
        error = u"List index out of bounds (%1)"_s.arg(number);
        return false;
    }
    return true;
}

// For the Lines alias the text is split as by SplitTextLines and rejoined with LF, so CR LF and CR
// breaks become LF and one final break is dropped. No type conversion follows.
bool SetPropertyFromText(QObject* object, QStringView name, const QString& text, QString& error)
{
    TResolved resolved;
    if (!writableProperty(object, name, resolved, error))
        return false;
    QVariant value;
    if (resolved.asLines)
        value = SplitTextLines(text).join(u'\n');
    else if (!valueFromText(object, name, resolved.property, text, value, error))
        return false;
    return writeValue(object, name, resolved.property, value, error);
}

// A name that is not a permitted key-sequence property goes to SetPropertyFromText, which reports
// the error or converts by type.
bool SetShortCutFromText(QObject* object, QStringView name, const QString& text, QString& error)
{
    const TResolved resolved = resolve(object, name);
    if (!resolved || !fileMaySet(name, resolved) || resolved.property.metaType() != QMetaType::fromType<QKeySequence>())
        return SetPropertyFromText(object, name, text, error);
    if (!resolved.property.isWritable()) {
        error = propertyFailure(object, name, u"is read-only");
        return false;
    }
    // PortableText reads English modifier names as in "Ctrl+F", whatever the locale.
    const QKeySequence shortCut = QKeySequence::fromString(text, QKeySequence::PortableText);
    // A parse with no steps, or with a step whose key is Key_unknown or 0, is refused.
    bool valid = !shortCut.isEmpty();
    for (int i = 0; valid && i < shortCut.count(); ++i)
        valid = shortCut[i].key() != Qt::Key_unknown && shortCut[i].key() != 0;
    if (!valid) {
        error = u"'%1' is not a valid key combination"_s.arg(text);
        return false;
    }
    return writeValue(object, name, resolved.property, QVariant::fromValue(shortCut), error);
}

// Uses resolve alone, so it also answers for names a file may not set.
bool IsStringList(const QObject* object, QStringView name)
{
    const TResolved resolved = resolve(object, name);
    return resolved && (resolved.asLines || resolved.property.metaType() == QMetaType::fromType<QStringList>());
}

// Forms other than the three return true before any lookup, so an unknown form on a nonexistent
// property is still no failure.
bool SetStringListForm(QObject* object, QStringView name, QStringView form, const QString& text, QString& error)
{
    const bool lines = sameText(form, u"TEXT");
    if (!lines && !sameText(form, u"COMMATEXT") && !sameText(form, u"DELIMITEDTEXT"))
        return true;

    TResolved resolved;
    if (!writableProperty(object, name, resolved, error))
        return false;
    // An item list becomes one control per item (a radio button, a menu entry): a list longer than any
    // control shows is refused before a single item is made. A text seen as lines is one text and has no limit.
    const qsizetype maxItems = resolved.asLines ? -1 : MaxListItems;
    // The splitters stop one past the limit, which is enough for the check below to see an
    // over-long list without splitting all of a huge text. With the limit at 100, a longer list
    // comes back with 101 items and is refused.
    const QStringList items = lines ? SplitTextLines(text, maxItems) : SplitDelimitedText(text, u',', u'"', maxItems);
    if (maxItems >= 0 && items.size() > maxItems) {
        error = propertyFailure(object, name, u"takes at most %1 items from a language file"_s.arg(maxItems));
        return false;
    }
    // Lines gets the items back as one LF-joined string; a real QStringList property receives the
    // list itself.
    const QVariant value = resolved.asLines ? QVariant(items.join(u'\n')) : QVariant(items);
    return writeValue(object, name, resolved.property, value, error);
}

// E.g. "a\r\nb\n" splits into "a", "b", "" and the empty last part is dropped, leaving two lines.
// Only one trailing part is removed, so "a\n\n" keeps an empty second line.
QStringList SplitTextLines(QStringView text, qsizetype maxItems)
{
    QList<QStringView> parts = LanguageFile::SplitLines(text);
    if (parts.constLast().isEmpty()) // a final line break ends the last line; it starts no new one
        parts.removeLast();
    // Cut to maxItems + 1 so the caller can still tell the list was too long: with maxItems 100
    // and 500 lines, 101 remain.
    if (maxItems >= 0 && parts.size() > maxItems + 1)
        parts.resize(maxItems + 1);
    QStringList lines;
    lines.reserve(parts.size());
    for (const QStringView part : parts)
        lines.append(part.toString());
    return lines;
}

QStringList SplitDelimitedText(QStringView text, QChar delimiter, QChar quote, qsizetype maxItems)
{
    // The text ends at an embedded NUL, as the comma texts of the original lists did.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    // Every character at or below U+0020, control characters included, counts as blank. Blanks end
    // an unquoted item just as the delimiter does, so "a b,c" gives three items.
    const auto isBlank = [](QChar ch) { return ch.unicode() <= 0x20; };

    QStringList items;
    qsizetype pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
    };
    skipBlanks();
    // No new item is started once more than maxItems are collected.
    while (pos < text.size() && (maxItems < 0 || items.size() <= maxItems)) {
        QString item;
        if (text[pos] == quote) {
            // Up to the closing quote; a doubled quote stands for one. An unclosed quote runs to the end.
            ++pos;
            while (pos < text.size()) {
                if (text[pos] == quote) {
                    // E.g. the quoted text "x""y" yields x"y.
                    if (pos + 1 < text.size() && text[pos + 1] == quote) {
                        item += quote;
                        pos += 2;
                        continue;
                    }
                    // Characters right after the closing quote, up to a blank or delimiter, are
                    // not part of this item: in "a"b,c they become a separate item b.
                    ++pos;
                    break;
                }
                item += text[pos++];
            }
        } else {
            const qsizetype start = pos;
            while (pos < text.size() && !isBlank(text[pos]) && text[pos] != delimiter)
                ++pos;
            item = text.mid(start, pos - start).toString();
        }
        items.append(item);
        skipBlanks();
        // Two delimiters in a row, as in "a,,b", give an empty item between them. A delimiter that
        // is the very last character adds one, so "a," gives "a" and "". A blank after that
        // delimiter, as in "a, ", leaves only "a".
        if (pos < text.size() && text[pos] == delimiter) {
            if (pos + 1 == text.size())
                items.append(QString());
            ++pos;
            skipBlanks();
        }
    }
    return items;
}

} // namespace PropertyAdapter
