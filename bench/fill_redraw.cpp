// The fill-in's redraw: from a typed name to the first page of the filled copy drawn for the preview (the
// values planned, the copy filled by poppler and drawn flat by qpdf, written to a temporary file and its first
// page drawn by the preview's renderer) against drawing the same page of the unfilled template, both in every
// iteration. The template is the sample generator's single-elimination bracket for 64 on A3, five pages long.
//
//   brackora_bench_fill_redraw [benchmark options]

#include "FormWriters.h"
#include "PageBench.h"
#include "browser/preview/PreviewPages.h"
#include "forms/FormFill.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace PreviewPages;

namespace {

TPageLayout screenLayout()
{
    TPageLayout layout;
    layout.viewport = QSize(760, 860);
    return layout;
}

double drawFirstPage(const QString& file)
{
    QElapsedTimer clock;
    clock.start();
    TPageRequest request;
    request.kind = TPreviewKind::Pdf;
    request.files = {file};
    request.layout = screenLayout();
    const TRenderedPage page = RenderPage(request);
    if (page.image.isNull())
        std::fprintf(stderr, "no page drawn from %s\n", qPrintable(file));
    return clock.nsecsElapsed() / 1e9;
}

void BM_FilledRedrawVsUnfilledPage(benchmark::State& state)
{
    const QByteArray data = SampleGen::SampleBracketPdf(64, QStringLiteral("EN"), 0);
    const QString templateFile = BenchFolder().filePath(QStringLiteral("template.pdf"));
    QFile file(templateFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        state.SkipWithError("the template could not be written");
        return;
    }
    file.close();
    const FormFields::TFormDocument document = FormFields::TFormDocument::FromData(data);
    if (document.info().problem != FormFields::TProblem::None) {
        state.SkipWithError("the template has no fields");
        return;
    }
    state.counters["pages"] = document.info().pageSizes.size();
    // Czech names bring the form's font into the copy (the preview's renderer has no letters of its own for
    // them); English ones do without.
    const bool czech = state.range(0) == 1;
    FormFill::TValues values;
    values.event = czech ? QStringLiteral("Přebor Žďáru") : QStringLiteral("Club championship");
    for (int i = 1; i <= 63; ++i)
        values.participants << (czech ? QStringLiteral("Hráč Řehoř %1") : QStringLiteral("Player %1")).arg(i);
    double filledTotal = 0;
    double plainTotal = 0;
    int serial = 0;
    for (auto _ : state) {
        plainTotal += drawFirstPage(templateFile);
        QElapsedTimer clock;
        clock.start();
        // The name typed last changes the copy each time.
        values.participants.append(QStringLiteral("Typed %1").arg(++serial));
        const FormFill::TPlan plan = FormFill::Plan(document.info(), values);
        values.participants.removeLast();
        const QString copy = BenchFolder().filePath(QStringLiteral("filled-%1.pdf").arg(serial));
        if (!FormFill::WriteFilledPdf(document, plan.values, copy, nullptr, FormFill::TCopy::Flat)) {
            state.SkipWithError("the filled copy could not be written");
            return;
        }
        const double fill = clock.nsecsElapsed() / 1e9;
        const double total = fill + drawFirstPage(copy);
        QFile::remove(copy);
        filledTotal += total;
        state.SetIterationTime(total);
    }
    const double n = double(state.iterations());
    state.counters["unfilled_ms"] = plainTotal / n * 1000;
    state.counters["filled_ms"] = filledTotal / n * 1000;
    state.counters["ratio"] = filledTotal / plainTotal;
}

} // namespace

BENCHMARK(BM_FilledRedrawVsUnfilledPage)
    ->ArgName("czech")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunPageBenchmarks(argc, argv);
}
