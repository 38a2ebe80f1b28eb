#include "localisation/LangCode.h"
#include "localisation/LanguageManager.h"

#include <QDir>
#include <QRegularExpression>

namespace {

QString& langCodeStorage()
{
    static QString code = QStringLiteral("EN");
    return code;
}

} // namespace

const QString& LangCode()
{
    return langCodeStorage();
}

void SetLangCode(const QString& code)
{
    langCodeStorage() = code;
}

TLanguageManager& LangManager()
{
    static TLanguageManager manager;
    return manager;
}

bool IsPlainLanguageCode(const QString& code)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return plainName.match(code).hasMatch();
}

QStringList LanguageFolders(const QString& programDir)
{
    QStringList folders = QDir(programDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    folders.removeIf([](const QString& name) { return !IsPlainLanguageCode(name); });
    return folders;
}
