#pragma once

#include <QString>
#include <QStringList>

// The formats of translated texts: "%s" and "%d" are placeholders filled in order, "%%" is a percent sign.
namespace TextFormat {

// format with each placeholder replaced by the next of args. Placeholders beyond args stay as written, so a
// translation with one too many shows it rather than losing text; args beyond the placeholders are dropped.
QString FillPlaceholders(const QString& format, const QStringList& args);

} // namespace TextFormat
