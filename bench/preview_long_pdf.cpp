// The preview's pages of a long PDF: the first page of a 100,000-page document against the first page of a
// 1-page document of the same page, each from a new renderer (what opening the preview on the template
// costs), interleaved in the same iteration; the ratio is the cost of the document's length. Beside it, a
// page deep in the long document once it is open (the page's position), and how long the destruction of a
// renderer takes while it is drawing the long document's first page (what a close waits for).
//
//   brackora_bench_preview_long_pdf [benchmark options]
// The documents are written into a temporary folder by the test documents' PDF writer (tests/common).

#include "PageBench.h"
#include "TestPdf.h"
#include "browser/preview/PageRenderer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

#include <benchmark/benchmark.h>


using namespace PreviewPages;

namespace {

QString writeDocument(const QString& name, int pages)
{
    const QString path = BenchFolder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(MakeLongTestPdf(pages)) < 0)
        return {};
    return path;
}

TPageLayout screenLayout()
{
    TPageLayout layout;
    layout.viewport = QSize(900, 1000);
    return layout;
}

// Seconds from the request of page to its answer, from a renderer already showing path when given.
double pageTime(TPageRenderer& renderer, int page)
{
    QSignalSpy answers(&renderer, &TPageRenderer::pageRendered);
    QElapsedTimer clock;
    clock.start();
    renderer.requestPage(page, screenLayout());
    while (answers.isEmpty())
        answers.wait(60000);
    return clock.nsecsElapsed() / 1e9;
}

double firstPageTime(const QString& path, int page = 0)
{
    TPageRenderer renderer;
    renderer.setSource({TPreviewKind::Pdf, path, {path}, 0});
    return pageTime(renderer, page);
}

void BM_FirstPageLongVsShort(benchmark::State& state)
{
    const QString shortPdf = writeDocument(QStringLiteral("short.pdf"), 1);
    const QString longPdf = writeDocument(QStringLiteral("long.pdf"), 100'000);
    double shortTotal = 0;
    double longTotal = 0;
    for (auto _ : state) {
        shortTotal += firstPageTime(shortPdf);
        const double seconds = firstPageTime(longPdf);
        longTotal += seconds;
        state.SetIterationTime(seconds);
        // The long document is closed on a pool thread; the next iteration starts without it.
        TPageRenderer::pool().waitForDone();
    }
    const double n = double(state.iterations());
    state.counters["short_ms"] = shortTotal / n * 1000;
    state.counters["long_ms"] = longTotal / n * 1000;
    state.counters["ratio"] = longTotal / shortTotal;
}

void BM_LongDocumentLaterPage(benchmark::State& state)
{
    const QString longPdf = writeDocument(QStringLiteral("long.pdf"), 100'000);
    TPageRenderer renderer;
    renderer.setSource({TPreviewKind::Pdf, longPdf, {longPdf}, 0});
    const double first = pageTime(renderer, 0);
    int page = 99'999;
    for (auto _ : state) {
        renderer.clearCache();
        state.SetIterationTime(pageTime(renderer, page));
        page = page == 99'999 ? 50'000 : 99'999;
    }
    state.counters["first_page_ms"] = first * 1000;
}

void BM_DestroyWhileDrawingLong(benchmark::State& state)
{
    const QString longPdf = writeDocument(QStringLiteral("long.pdf"), 100'000);
    for (auto _ : state) {
        auto renderer = std::make_unique<TPageRenderer>();
        renderer->setSource({TPreviewKind::Pdf, longPdf, {longPdf}, 0});
        renderer->requestPage(0, screenLayout());
        QElapsedTimer clock;
        clock.start();
        renderer.reset();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.PauseTiming();
        TPageRenderer::pool().waitForDone();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_FirstPageLongVsShort)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongDocumentLaterPage)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyWhileDrawingLong)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunPageBenchmarks(argc, argv);
}
