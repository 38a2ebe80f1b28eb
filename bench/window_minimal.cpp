// The start-up benchmark's baseline: a Qt window of one line of text that quits once it has been painted.
#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

class TPaintedOnceLabel final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (!m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TPaintedOnceLabel window(QStringLiteral("Brackets and draw sheets for your event, ready to print."));
    window.resize(992, 760);
    window.show();
    return QApplication::exec();
}
