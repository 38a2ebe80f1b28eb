#include "app/AppIdentity.h"

#include <QApplication>
#include <QIcon>

void ApplyApplicationIdentity(QApplication& app)
{
    Q_UNUSED(app) // the settings below are the application's, set through static members
    const QString id = QString::fromLatin1(ApplicationId);
    QApplication::setApplicationName(QStringLiteral("Brackora"));
    QGuiApplication::setDesktopFileName(id);
    // An installed program takes the icon the theme gives for its entry (a bitmap drawn for the size, or the
    // theme's own); the portable folder has no theme entry and uses the picture compiled into the program.
    QApplication::setWindowIcon(QIcon::fromTheme(id, QIcon(QStringLiteral(":/icons/") + id + QStringLiteral(".svg"))));
}
