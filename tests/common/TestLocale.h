#pragma once

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>

// Runs a stretch of a test under an 8-bit locale such as "cs_CZ.ISO-8859-2", compiled for the test into a
// folder of its own with localedef, so it needs no locale generated on the machine. The previous LC_CTYPE and
// LOCPATH come back when it ends. Active() is false where localedef or the locale's sources are missing.
class TTestLocale final
{
public:
    TTestLocale(const char* language, const char* charset)
    {
        m_previous = setlocale(LC_CTYPE, nullptr);
        if (const char* path = std::getenv("LOCPATH"))
            m_previousPath = QByteArray(path);
        const QByteArray name = QByteArray(language) + '.' + charset;
        if (!m_dir.isValid() ||
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QString::fromLatin1(language), QStringLiteral("-f"),
                               QString::fromLatin1(charset), m_dir.filePath(QString::fromLatin1(name))}) != 0)
            return;
        qputenv("LOCPATH", m_dir.path().toLocal8Bit());
        m_active = setlocale(LC_CTYPE, name.constData()) != nullptr;
    }
    ~TTestLocale()
    {
        setlocale(LC_CTYPE, m_previous.constData());
        if (m_previousPath)
            qputenv("LOCPATH", *m_previousPath);
        else
            qunsetenv("LOCPATH");
    }
    TTestLocale(const TTestLocale&) = delete;
    TTestLocale& operator=(const TTestLocale&) = delete;

    bool Active() const { return m_active; }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    std::optional<QByteArray> m_previousPath;
    bool m_active = false;
};
