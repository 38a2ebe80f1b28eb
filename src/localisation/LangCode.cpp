/*
 * Tests a code against an anchored pattern of ASCII letters, digits, '_' and '-', and keeps only
 * the program folder's subfolders whose names pass it.
 */
#include "localisation/LangCode.h"

#include <QDir>
#include <QRegularExpression>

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
