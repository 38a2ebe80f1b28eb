// The end-to-end test's stand-in for a file manager: a window that takes files dropped on it as URLs and
// copies them into a folder, as a file manager does with a copy drop. It refuses a drop that offers no copy,
// and writes what each drop offered and named to standard output.
//
//   brackora_e2e_droptarget <folder>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class TDropTarget final : public QWidget
{
public:
    explicit TDropTarget(const QString& folder)
        : m_folder(folder)
    {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("drop-target"));
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { acceptCopy(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { acceptCopy(event); }

    void dropEvent(QDropEvent* event) override
    {
        std::printf("offered actions %d, proposed %d\n", int(event->possibleActions()), int(event->proposedAction()));
        for (const QUrl& url : event->mimeData()->urls()) {
            const QString source = url.toLocalFile();
            const QString target = QDir(m_folder).filePath(QFileInfo(source).fileName());
            const bool copied = !source.isEmpty() && QFile::copy(source, target);
            std::printf("%s %s\n", copied ? "copied" : "not copied", qPrintable(url.toString()));
        }
        std::fflush(stdout);
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }

private:
    static void acceptCopy(QDropEvent* event)
    {
        if (!event->mimeData()->hasUrls() || !(event->possibleActions() & Qt::CopyAction))
            return;
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }

    QString m_folder;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    TDropTarget window(QString::fromLocal8Bit(argv[1]));
    window.resize(130, 300);
    window.show();
    return QApplication::exec();
}
