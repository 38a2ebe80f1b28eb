#include "localisation/LangCode.h"
#include "localisation/LanguageManager.h"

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
