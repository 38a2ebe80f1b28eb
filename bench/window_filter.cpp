// ApplyFilter's pass over the real list model against SearchRows alone over the same rows, interleaved in
// every iteration so that machine noise hits both alike. Reports the ratio filter / search.
#include "browser/list/FilterRules.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateTexts.h"
#include "support/TextSearch.h"

#include <QApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <chrono>
#include <numeric>

namespace {

// Sixteen words. Each text field is built from random picks among them, so some rows contain both
// search words and most do not.
const char* const Words[] = {"bracket", "single",   "double", "round",  "robin", "table", "score",  "sheet",
                             "tennis",  "football", "chess",  "league", "cup",   "final", "groups", "ladder"};

void fillSynthetic(TCatalogue& catalogue, int count)
{
    catalogue.Clear();
    catalogue.StyleList = {QStringLiteral("s1=Classic"), QStringLiteral("s2=Modern"), QStringLiteral("s3=Plain"),
                           QStringLiteral("s4=Bold")};
    catalogue.ThemeList = {QStringLiteral("t1=Blue"), QStringLiteral("t2=Green"), QStringLiteral("t3=Red"),
                           QStringLiteral("t4=Grey")};
    // A fixed seed, so every run and both benchmarks fill the same catalogue.
    QRandomGenerator random(20260315);
    auto word = [&random] { return QLatin1String(Words[random.bounded(int(std::size(Words)))]); };
    for (int i = 0; i < count; ++i) {
        TTemplateItem* item = catalogue.AddItem();
        // Sixteen consecutive items share an ID: i = 0 to 15 give "1000", and i = 16 gives "1001".
        item->ID = QString::number(1000 + i / 16);
        item->KindName = word();
        item->GroupName = word() + QLatin1Char(' ') + word();
        item->SubName = word();
        item->Name = word() + QString::number(i % 97);
        item->Text = QLatin1Char(' ') + word() + QLatin1Char(' ') + word();
        // Four consecutive items share a style while the theme changes on every item. For example,
        // i = 0 to 3 are Classic with all four themes, i = 4 to 7 are Modern, and i = 16 is
        // Classic again.
        item->Style = LineDisplayName(catalogue.StyleList[(i / 4) % 4]);
        item->Theme = LineDisplayName(catalogue.ThemeList[i % 4]);
    }
}

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ApplyFilterVsSearchRows(benchmark::State& state)
{
    TCatalogue catalogue;
    fillSynthetic(catalogue, int(state.range(0)));
    TTemplateListModel model(catalogue);
    model.attach(QStringLiteral("EN"), QStringLiteral("Template ID:"));
    const QString search = QStringLiteral("tennis final");
    double searchTotal = 0;
    double filterTotal = 0;
    int visible = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // The floor: the search over the model's rows alone, timed separately from the filter pass
        // below.
        const TSearchResult result = SearchRows(model.allRows(), search);
        const double searchTime = seconds(start);
        benchmark::DoNotOptimize(result);

        start = std::chrono::steady_clock::now();
        // Empty conditions, so the search text is the only criterion the pass applies.
        const TFilterPass pass = RunFilter(model, TFilterConditions{}, search);
        const double filterTime = seconds(start);
        benchmark::DoNotOptimize(pass);
        // Read after the pass and reported as the visible counter, to show how many rows the
        // search left.
        visible = model.rowCount();

        searchTotal += searchTime;
        filterTotal += filterTime;
        // Only the filter pass sets the iteration time. The search time is kept solely for the
        // counters and the ratio.
        state.SetIterationTime(filterTime);
    }
    const double n = double(state.iterations());
    state.counters["search_ms"] = searchTotal / n * 1000;
    state.counters["filter_ms"] = filterTotal / n * 1000;
    // Above 1 means the filter pass costs more than the search it contains.
    state.counters["ratio"] = filterTotal / searchTotal;
    state.counters["visible"] = visible;
}

// A header click over a large list: the items are re-sorted by the clicked column with the tie-break,
// against the floor of a stable sort of the same texts, made beforehand, by plain code-unit comparison.
void BM_SortByColumn(benchmark::State& state)
{
    TCatalogue catalogue;
    fillSynthetic(catalogue, int(state.range(0)));
    TTemplateListModel model(catalogue);
    // Once per load: the model prepares what the clicks sort by.
    const auto attachStart = std::chrono::steady_clock::now();
    model.attach(QStringLiteral("EN"), QStringLiteral("Template ID:"));
    const double attachTime = seconds(attachStart);
    std::vector<QString> styles;
    std::vector<QString> ties;
    // Lower-cased texts are prepared before the loop, so the floor times only the sort itself.
    for (const auto& item : catalogue.Items) {
        styles.push_back(item->Style.toLower());
        ties.push_back(TemplateTexts::TieBreakKey(*item).toLower());
    }
    double sortTotal = 0;
    double floorTotal = 0;
    bool byStyle = false;
    for (auto _ : state) {
        // Alternates the column, starting with style, so each iteration sorts by a different
        // column than the one before.
        byStyle = !byStyle;
        auto start = std::chrono::steady_clock::now();
        model.setSort(byStyle ? TTemplateListModel::ColStyle : TTemplateListModel::ColTemplate, Qt::AscendingOrder);
        const double sortTime = seconds(start);

        start = std::chrono::steady_clock::now();
        std::vector<size_t> order(styles.size());
        std::iota(order.begin(), order.end(), size_t(0));
        // For the template column the style comparison is skipped (result 0), leaving only the
        // tie-break key. The stable sort keeps the original order for items whose keys are equal.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const int result = byStyle ? styles[a].compare(styles[b]) : 0;
            return (result != 0 ? result : ties[a].compare(ties[b])) < 0;
        });
        benchmark::DoNotOptimize(order.data());
        floorTotal += seconds(start);
        sortTotal += sortTime;
        state.SetIterationTime(sortTime);
    }
    const double n = double(state.iterations());
    state.counters["sort_ms"] = sortTotal / n * 1000;
    state.counters["floor_ms"] = floorTotal / n * 1000;
    state.counters["ratio"] = sortTotal / floorTotal;
    // Measured once, outside the loop, and reported beside the per-click figures.
    state.counters["attach_ms"] = attachTime * 1000;
}

} // namespace

BENCHMARK(BM_SortByColumn)->Arg(100000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFilterVsSearchRows)->Arg(100000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Set before the QApplication is constructed, since the platform is chosen then. This lets the
    // model run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
