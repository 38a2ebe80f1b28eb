// The real window over synthetic catalogues of 1,000, 10,000 and 100,000 entries (templates x 5 styles x 4
// themes), offscreen. Each benchmark times the window's work and its floor in the same iteration:
//   BM_WindowStart     construction to the welcome page (the first load included), the reload of the About
//                      page against the readdir walk of the data folder, heap per entry of the started window
//   BM_WindowFilter    one keystroke pause: edSearch set, the filter timer fired, the list repainted; against
//                      SearchRows alone over the same rows
//   BM_WindowSort      a click on the Style or the Template header; against a stable sort of as many texts,
//                      lower-cased beforehand, by code units
//   BM_LoaderAvailability  the loader alone: folders listed ahead on threads, one after another, and one
//                      existence test per probed name; against the readdir walk
//
//   brackora_bench_window_scale [--trees DIR] [benchmark options]
//     --trees DIR keeps the generated trees in DIR/e<entries>/ and uses them again in later runs.
// The JSON output (--benchmark_out=F --benchmark_out_format=json) feeds bench/plot.py.

#include "LoggedMessageBox.h"
#include "app/FrmBKView.h"
#include "browser/list/TemplateListModel.h"
#include "catalogue/CatalogueLoader.h"
#include "support/TextSearch.h"
#include "support/widgets/Dialogs.h"

#include "BenchSupport.h"
#include "WindowTree.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <numeric>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>

namespace {

constexpr int Styles = 5;
constexpr int Themes = 4;

using TTree = TWindowTree;

const TTree* tree(int entries)
{
    return SharedWindowTree(entries, Styles, Themes);
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// Creates the window and runs its start sequence to the welcome page.
std::unique_ptr<TfrmBKView> startWindow(const TTree& tree)
{
    auto window = std::make_unique<TfrmBKView>(tree.programDir);
    QEventLoop loop;
    QObject::connect(window.get(), &TfrmBKView::startupFinished, &loop, &QEventLoop::quit);
    window->show();
    if (!window->isStarted())
        loop.exec();
    return window;
}

void BM_WindowStart(benchmark::State& state)
{
    const TTree* synth = tree(int(state.range(0)));
    if (!synth) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    const QByteArray root = QFile::encodeName(synth->dataDir);
    double welcome = 0, reload = 0, floor = 0, perEntry = 0;
    size_t entries = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        std::unique_ptr<TfrmBKView> window;
        const double started = Seconds([&] { window = startWindow(*synth); });
        SettleWindow();
        entries = window->catalogue().Items.size();
        perEntry = entries ? double(heapInUse() - before) / double(entries) : 0;
        // The reload of a double click on the version text: the whole load and the filtering after it.
        const double loaded = Seconds([&] {
            QEventLoop loop;
            QObject::connect(window.get(), &TfrmBKView::catalogueShown, &loop, &QEventLoop::quit);
            window->mVerDblClick();
            if (window->isBusy())
                loop.exec();
            SettleWindow();
        });
        floor += Seconds([&] { benchmark::DoNotOptimize(WalkPosix(root)); });
        welcome += started;
        reload += loaded;
        state.SetIterationTime(started);
        window.reset();
        QFile::remove(synth->programDir + QStringLiteral("brackora.ini"));
    }
    const double n = double(state.iterations());
    state.counters["entries"] = double(entries);
    state.counters["welcome_s"] = welcome / n;
    state.counters["reload_s"] = reload / n;
    state.counters["floor_readdir_s"] = floor / n;
    state.counters["reload/floor"] = reload / floor;
    state.counters["bytes_per_entry"] = perEntry;
}

const QStringList SearchTexts = {QStringLiteral("draw"),
                                 QStringLiteral("draw 16"),
                                 QStringLiteral("variant 3"),
                                 QStringLiteral("players stage 2"),
                                 QStringLiteral("style 4 theme 1"),
                                 QString()};

void BM_WindowFilter(benchmark::State& state)
{
    const TTree* synth = tree(int(state.range(0)));
    if (!synth) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    std::unique_ptr<TfrmBKView> window = startWindow(*synth);
    auto* edSearch = window->findChild<QLineEdit*>(QStringLiteral("edSearch"));
    auto* timer = window->findChild<QTimer*>(QStringLiteral("TimerFilter"));
    if (!edSearch || !timer) {
        state.SkipWithError("no edSearch or TimerFilter");
        return;
    }
    TTemplateListModel* model = window->listModel();
    double filter = 0, search = 0;
    qsizetype next = 0;
    int passes = 0;
    for (auto _ : state) {
        const QString text = SearchTexts[next++ % SearchTexts.size()];
        // The pause after the last keystroke is the timer's interval; the benchmark fires it at once.
        const double filtered = Seconds([&] {
            edSearch->setText(text);
            timer->start(0);
            while (timer->isActive())
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
            SettleWindow();
        });
        search += Seconds([&] { benchmark::DoNotOptimize(SearchRows(model->allRows(), text)); });
        filter += filtered;
        ++passes;
        state.SetIterationTime(filtered);
    }
    state.counters["entries"] = double(window->catalogue().Items.size());
    state.counters["filter_ms"] = filter / passes * 1000;
    state.counters["search_ms"] = search / passes * 1000;
    state.counters["filter/search"] = filter / search;
}

void BM_WindowSort(benchmark::State& state)
{
    const TTree* synth = tree(int(state.range(0)));
    if (!synth) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    std::unique_ptr<TfrmBKView> window = startWindow(*synth);
    auto* list = window->findChild<QTreeView*>(QStringLiteral("vstList"));
    if (!list) {
        state.SkipWithError("no vstList");
        return;
    }
    // The list shows on the data page, as after a click on the all-templates button.
    if (auto* all = window->findChild<QWidget*>(QStringLiteral("imgQAll")))
        QTest::mouseClick(all, Qt::LeftButton);
    SettleWindow();
    QHeaderView* header = list->header();
    std::vector<QString> styles;
    std::vector<QString> names;
    for (const auto& item : window->catalogue().Items) {
        styles.push_back(item->Style.toLower());
        names.push_back((item->Name % item->Text % item->ID).toLower());
    }
    double sort = 0, floor = 0;
    bool byStyle = false;
    for (auto _ : state) {
        byStyle = !byStyle;
        const int column = byStyle ? TTemplateListModel::ColStyle : TTemplateListModel::ColTemplate;
        const double sorted = Seconds([&] {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
            SettleWindow();
        });
        if (window->listModel()->sortColumn() != column) {
            state.SkipWithError("the click missed the header section");
            return;
        }
        floor += Seconds([&] {
            std::vector<size_t> order(styles.size());
            std::iota(order.begin(), order.end(), size_t(0));
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                const int result = byStyle ? styles[a].compare(styles[b]) : 0;
                return (result != 0 ? result : names[a].compare(names[b])) < 0;
            });
            benchmark::DoNotOptimize(order.data());
        });
        sort += sorted;
        state.SetIterationTime(sorted);
    }
    const double n = double(state.iterations());
    state.counters["entries"] = double(window->catalogue().Items.size());
    state.counters["sort_ms"] = sort / n * 1000;
    state.counters["floor_ms"] = floor / n * 1000;
    state.counters["sort/floor"] = sort / floor;
}

void BM_LoaderAvailability(benchmark::State& state)
{
    const TTree* synth = tree(int(state.range(0)));
    if (!synth) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    const QByteArray root = QFile::encodeName(synth->dataDir);
    // The first walk after the generation (or after other work) may read the disk; every measured pass
    // finds the folders in the cache.
    WalkPosix(root);
    double floor = 0, listing = 0, serial = 0, probe = 0;
    size_t entries = 0;
    for (auto _ : state) {
        floor += Seconds([&] { benchmark::DoNotOptimize(WalkPosix(root)); });
        const double listed = Seconds([&] { entries = LoadCatalogueItems(synth->dataDir, false, false); });
        serial += Seconds([&] { benchmark::DoNotOptimize(LoadCatalogueItems(synth->dataDir, false, true)); });
        probe += Seconds([&] { benchmark::DoNotOptimize(LoadCatalogueItems(synth->dataDir, true, false)); });
        listing += listed;
        state.SetIterationTime(listed);
    }
    const double n = double(state.iterations());
    state.counters["entries"] = double(entries);
    state.counters["floor_readdir_s"] = floor / n;
    state.counters["listing_s"] = listing / n;
    state.counters["serial_s"] = serial / n;
    state.counters["probe_s"] = probe / n;
    state.counters["listing/floor"] = listing / floor;
    state.counters["probe/listing"] = probe / listing;
}

} // namespace

int main(int argc, char** argv)
{
    WindowTreeRoot() = TakeTreesOption(argc, argv);
    return RunWindowBenchmarks(argc, argv, [] {
        RegisterSizes("BM_LoaderAvailability", BM_LoaderAvailability, {1000, 10000, 100000}, 3, 1);
        RegisterSizes("BM_WindowStart", BM_WindowStart, {1000, 10000, 100000}, 3, 2);
        RegisterSizes("BM_WindowFilter", BM_WindowFilter, {1000, 10000, 100000}, 12, 12);
        RegisterSizes("BM_WindowSort", BM_WindowSort, {1000, 10000, 100000}, 6, 6);
    });
}
