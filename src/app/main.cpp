#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brackora"));
    QLabel label(QStringLiteral("Brackora"));
    label.show();
    return QApplication::exec();
}
