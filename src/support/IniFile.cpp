#include "support/IniFile.h"

#include "support/FileUtils.h"

#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.toLower() == b.toLower();
}

// The file is written back as UTF-8, which has no form for half of a surrogate pair: the writer would put
// a replacement character in its place, so a value would change between one read and the next. Reading
// one as the replacement character at once keeps what was read and what is written the same.
QString withoutLoneSurrogates(QString text)
{
    if (text.isValidUtf16())
        return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString decode(const QByteArray& data)
{
    // A byte-order mark decides the encoding. Without one, a file edited here by hand is UTF-8; one that
    // is not valid UTF-8 came from an 8-bit code page, read as Latin-1 so that no byte is lost.
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*marked);
        return withoutLoneSurrogates(decoder.decode(data));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(data);
    return utf8.hasError() ? QString::fromLatin1(data) : text;
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName)
{
    if (fileName.isEmpty())
        return;
    QByteArray data;
    QString error;
    switch (FileUtils::ReadFileBytes(fileName, MaxFileSize, data, error)) {
    case FileUtils::TReadStatus::Read:
        setText(decode(data));
        break;
    case FileUtils::TReadStatus::Missing:
        break;
    default:
        m_readError = error;
        break;
    }
}

void TIniFile::setText(const QString& text)
{
    m_sections.clear();
    TSection* current = nullptr;
    // CR LF, LF and a CR alone all end a line, as in files written by other editors.
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QList<QStringView> lines = QStringView(normalised).split(u'\n');
    for (QStringView rawLine : lines) {
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed().toString();
            // A repeated section continues the first one, so one lookup sees all of its keys.
            current = findSection(name);
            if (!current) {
                m_sections.append(TSection{name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq > 0 ? line.left(eq).trimmed().toString() : QString();
        if (key.isEmpty())
            current->lines.append(TLine{{}, {}, line.toString()});
        else
            current->lines.append(TLine{key, line.mid(eq + 1).trimmed().toString(), {}});
    }
}

QString TIniFile::text() const
{
    QString out;
    for (const TSection& section : m_sections) {
        out += u'[' + section.name + QStringLiteral("]\r\n");
        for (const TLine& line : section.lines) {
            if (line.key.isEmpty())
                out += line.raw;
            else
                out += line.key + u'=' + line.value;
            out += QStringLiteral("\r\n");
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

QByteArray TIniFile::toBytes() const
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + text().toUtf8();
}

const TIniFile::TSection* TIniFile::findSection(const QString& name) const
{
    for (const TSection& section : m_sections) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

TIniFile::TSection* TIniFile::findSection(const QString& name)
{
    return const_cast<TSection*>(std::as_const(*this).findSection(name));
}

int TIniFile::findKey(const TSection& section, const QString& key)
{
    for (int i = 0; i < section.lines.size(); ++i) {
        const TLine& line = section.lines.at(i);
        if (!line.key.isEmpty() && sameName(line.key, key))
            return i;
    }
    return -1;
}

bool TIniFile::sectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

std::optional<QString> TIniFile::value(const QString& section, const QString& key) const
{
    const TSection* found = findSection(section);
    if (!found)
        return std::nullopt;
    const int index = findKey(*found, key);
    if (index < 0)
        return std::nullopt;
    return found->lines.at(index).value;
}

QString TIniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int TIniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return defaultValue;
    bool ok = false;
    const int number = text->toInt(&ok, 10);
    return ok ? number : defaultValue;
}

QList<QPair<QString, QString>> TIniFile::readSection(const QString& section) const
{
    QList<QPair<QString, QString>> pairs;
    if (const TSection* found = findSection(section)) {
        for (const TLine& line : found->lines) {
            if (!line.key.isEmpty())
                pairs.append({line.key, line.value});
        }
    }
    return pairs;
}

void TIniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    TSection* found = findSection(section);
    if (!found) {
        m_sections.append(TSection{section, {}});
        found = &m_sections.last();
    }
    const int index = findKey(*found, key);
    if (index < 0)
        found->lines.append(TLine{key, value, {}});
    else
        found->lines[index] = TLine{key, value, {}};
}

void TIniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void TIniFile::eraseSection(const QString& section)
{
    m_sections.removeIf([&](const TSection& s) { return sameName(s.name, section); });
}

bool TIniFile::updateFile(QString* errorText)
{
    const auto fail = [&](const QString& reason) {
        if (errorText)
            *errorText = QStringLiteral("Cannot write \"%1\": %2").arg(m_fileName, reason);
        return false;
    };
    if (!m_readError.isEmpty())
        return fail(QStringLiteral("the file could not be read, so it is left as it is (%1)").arg(m_readError));
    QSaveFile file(m_fileName);
    // Unbuffered: a buffered QSaveFile reports success for a write cut short (a full disk, a file size
    // limit) and commits the truncated file; written directly, the short count shows.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    const QByteArray bytes = toBytes();
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return fail(reason);
        }
        written += count;
    }
    if (!file.commit())
        return fail(file.errorString());
    // Only after a save of our own succeeded: the folder is writable and the file is ours again.
    FileUtils::RemoveStaleSaveFiles(m_fileName);
    return true;
}
