#include "app/AppIdentity.h"
#include "app/FrmBKView.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ApplyApplicationIdentity(app);
    TfrmBKView window(QCoreApplication::applicationDirPath());
    // Benchmark-only switch: the start-up benchmark measures process start to the welcome page.
    if (qEnvironmentVariableIsSet("BRACKORA_QUIT_WHEN_READY"))
        QObject::connect(&window, &TfrmBKView::startupFinished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
