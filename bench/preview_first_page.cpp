// The quick look's first page: from the Space key sent to the list of the real window (offscreen) to the
// first page image painted in the preview, the page cache emptied before every iteration, for the 5-page A3
// bracket of the sample catalogue. Against `pdftoppm -r 150 -f 1 -l 1` of the same file run as a process,
// interleaved in the same iteration. Reports both and the ratio (goal: at most 1), and beside them the drawing
// of the page alone (PreviewPages::RenderPage at the same size, no window), to show what the window adds.
//
//   brackora_bench_preview_first_page [benchmark options]
// The sample catalogue is the one the build assembled in its portable folder (BRACKORA_BENCH_DIST).

#include "LoggedMessageBox.h"
#include "app/FrmBKView.h"
#include "browser/detail/DetailPanel.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateListView.h"
#include "browser/preview/PreviewWindow.h"
#include "support/widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QString TemplateBase = QStringLiteral("classic\\field\\se64\\se64-EN-classic-field");
const QString PdfRelative = QStringLiteral("EN/classic/field/se64/se64-EN-classic-field-A3.pdf");

// A program folder whose data folder is the portable folder's English one, with a settings file that chooses
// A3 portrait PDF and gives the preview the size of a tall window on a full-HD screen. The window writes its
// settings here on closing, never into the portable folder.
struct TProgram
{
    QTemporaryDir folder;
    QString programDir;

    bool make(const QString& dist)
    {
        programDir = folder.path() + QLatin1Char('/');
        QFile ini(programDir + QStringLiteral("brackora.ini"));
        if (!folder.isValid() || !QFile::link(dist + QStringLiteral("/EN"), programDir + QStringLiteral("EN")) ||
            !ini.open(QIODevice::WriteOnly))
            return false;
        ini.write("[Settings]\r\nLanguage=EN\r\nPaperSize=0\r\nPaperOrient=0\r\nFileFormat=0\r\n"
                  "[Preview]\r\nState=0\r\nLeft=0\r\nTop=0\r\nRight=900\r\nBottom=1000\r\n");
        return true;
    }
};

// The started window with the se64 A3 bracket focused, or an error text.
QString prepare(TfrmBKView& window, const QString& pdf)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitFor([&window] { return window.isStarted(); }, 30000))
        return QStringLiteral("the window did not start");
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("imgQAll")), Qt::LeftButton);
    TTemplateListModel* model = window.listModel();
    int row = 0;
    while (row < model->rowCount() && model->item(row)->FileBase() != TemplateBase)
        ++row;
    if (row == model->rowCount())
        return QStringLiteral("no se64 classic field entry in the sample catalogue");
    window.list()->setFocus();
    window.list()->setCurrentIndex(model->index(row, TTemplateListModel::ColTemplate));
    TDetailPanel* panel = window.detailPanel();
    if (!QTest::qWaitFor([panel] { return !panel->detailTimer()->isActive(); }, 5000))
        return QStringLiteral("the detail panel did not follow the focus");
    const QString chosen = TemplateCommands::TemplatePath(panel->templateChoice(model->item(row), window.dataDir()));
    if (QDir::cleanPath(chosen) != QDir::cleanPath(pdf))
        return QStringLiteral("the panel chose %1").arg(chosen);
    return {};
}

double runPdftoppm(const QString& program, const QString& pdf, const QString& out)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), QStringLiteral("1"),
                            QStringLiteral("-l"), QStringLiteral("1"), pdf, out});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

void BM_PreviewFirstPageVsPdftoppm(benchmark::State& state)
{
    const QString dist = QStringLiteral(BRACKORA_BENCH_DIST);
    const QString pdf = dist + QLatin1Char('/') + PdfRelative;
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!QFile::exists(pdf)) {
        state.SkipWithError("no sample catalogue: build the portable folder first");
        return;
    }
    if (pdftoppm.isEmpty()) {
        state.SkipWithError("pdftoppm is not installed (poppler-utils)");
        return;
    }
    TProgram program;
    if (!program.make(dist)) {
        state.SkipWithError("cannot make the program folder");
        return;
    }
    auto window = std::make_unique<TfrmBKView>(program.programDir);
    if (const QString error = prepare(*window, program.programDir + PdfRelative); !error.isEmpty()) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    TPreviewWindow* preview = window->previewWindow();
    QElapsedTimer clock;
    qint64 drawnAt = -1;
    QObject::connect(preview, &TPreviewWindow::pageDrawn, preview, [&clock, &drawnAt] {
        if (drawnAt < 0)
            drawnAt = clock.nsecsElapsed();
    });
    const QString out = program.folder.filePath(QStringLiteral("page"));

    double previewTotal = 0;
    double popplerTotal = 0;
    double renderTotal = 0;
    for (auto _ : state) {
        preview->close();
        preview->clearCache();
        window->activateWindow();
        QCoreApplication::processEvents();

        // An event loop of its own, as the program's: QTest::qWaitFor sleeps between its looks, which would
        // add its pauses to every hand-over between the worker thread and the window.
        drawnAt = -1;
        QEventLoop loop;
        QObject::connect(preview, &TPreviewWindow::pageDrawn, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        clock.start();
        QTest::keyClick(window->list(), Qt::Key_Space);
        if (drawnAt < 0)
            loop.exec();
        if (drawnAt < 0) {
            state.SkipWithError("the preview drew no page");
            return;
        }
        const double previewTime = drawnAt / 1e9;
        if (preview->source().templatePath != program.programDir + PdfRelative || preview->pageText() != u"1 / 5") {
            state.SkipWithError(qPrintable(
                QStringLiteral("the preview showed %1 (%2)").arg(preview->source().templatePath, preview->pageText())));
            return;
        }

        const double popplerTime = runPdftoppm(pdftoppm, pdf, out);
        if (popplerTime < 0) {
            state.SkipWithError("pdftoppm failed");
            return;
        }
        PreviewPages::TPageLayout layout;
        layout.viewport = preview->findChild<QScrollArea*>(QStringLiteral("sbxPreview"))->contentsRect().size();
        layout.pixelRatio = preview->devicePixelRatioF();
        QElapsedTimer renderClock;
        renderClock.start();
        const PreviewPages::TRenderedPage alone =
            PreviewPages::RenderPage({PreviewPages::TPreviewKind::Pdf, {pdf}, 0, layout});
        renderTotal += renderClock.nsecsElapsed() / 1e9;
        if (alone.image.size() != preview->pageImage().size()) {
            state.SkipWithError("the page drawn alone differs in size from the preview's");
            return;
        }
        previewTotal += previewTime;
        popplerTotal += popplerTime;
        state.SetIterationTime(previewTime);
    }
    const double n = double(state.iterations());
    state.counters["preview_ms"] = previewTotal / n * 1000;
    state.counters["pdftoppm_ms"] = popplerTotal / n * 1000;
    state.counters["ratio"] = previewTotal / popplerTotal;
    state.counters["render_only_ms"] = renderTotal / n * 1000;
    const QSize page = preview->pageImage().size();
    state.counters["page_px_w"] = page.width();
    state.counters["page_px_h"] = page.height();
    preview->close();
}

} // namespace

BENCHMARK(BM_PreviewFirstPageVsPdftoppm)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
