// Catalogue load against the floor of reading the tree's directory metadata once, and against the
// straightforward load with one existence test per probed name; the folder listings ahead on threads against
// one after another; memory per entry at 100,000 entries and what composing FileBase on demand costs.
//
//   brackora_bench_catalogue [--tree DIR] [benchmark options]
//                                                 run the benchmarks (generates the trees in a temp folder);
//                                                 BM_LoadParallelVsSerial loads the data folder DIR instead of
//                                                 its own 200 x 4 x 4 tree when given (for strace, which
//                                                 would slow the generation down with the loads)
//   brackora_bench_catalogue --load-only DIR [--probe] [--serial]
//                                                 load the data folder DIR once and exit (for strace -c -f)

#include "catalogue/CatalogueLoader.h"
#include "settings/Favourites.h"
#include "support/IniFile.h"

#include "BenchSupport.h"
#include "SynthTree.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>

namespace {

TSynthTree* loadTree()
{
    static const std::unique_ptr<TSynthTree> tree = MakeSynthTree(2000, 4, 4, false);
    return tree.get();
}

TSynthTree* memoryTree()
{
    static const std::unique_ptr<TSynthTree> tree = MakeSynthTree(6250, 4, 4, true);
    return tree.get();
}

// The tree of the parallel/serial comparison: 200 x 4 x 4 = 3,200 entries, small enough for a run with every
// open delayed.
QString parallelTreeDataDir()
{
    if (!GivenTree().isEmpty())
        return GivenTree();
    static const std::unique_ptr<TSynthTree> tree = MakeSynthTree(200, 4, 4, false);
    return tree ? tree->dataDir : QString();
}

// The floor as Qt offers it: one recursive listing of every entry of the tree.
qint64 walkQDirIterator(const QString& root)
{
    qint64 count = 0;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// All five measured in every iteration, interleaved, so machine noise hits them alike.
void BM_CatalogueLoad32k(benchmark::State& state)
{
    TSynthTree* tree = loadTree();
    if (!tree) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    const QByteArray root = QFile::encodeName(tree->dataDir);
    double qdir = 0, posix = 0, listing = 0, serial = 0, probe = 0;
    size_t items = 0;
    for (auto _ : state) {
        qdir += Seconds([&] { benchmark::DoNotOptimize(walkQDirIterator(tree->dataDir)); });
        posix += Seconds([&] { benchmark::DoNotOptimize(WalkPosix(root)); });
        double load = Seconds([&] { items = LoadCatalogueItems(tree->dataDir, false); });
        listing += load;
        serial += Seconds([&] { benchmark::DoNotOptimize(LoadCatalogueItems(tree->dataDir, false, true)); });
        probe += Seconds([&] { benchmark::DoNotOptimize(LoadCatalogueItems(tree->dataDir, true)); });
        state.SetIterationTime(load);
    }
    const double n = double(state.iterations());
    state.counters["entries"] = double(items);
    state.counters["floor_qdir_s"] = qdir / n;
    state.counters["floor_posix_s"] = posix / n;
    state.counters["load_listing_s"] = listing / n;
    state.counters["load_serial_s"] = serial / n;
    state.counters["load_probe_s"] = probe / n;
    state.counters["listing/floor_qdir"] = listing / qdir;
    state.counters["listing/floor_posix"] = listing / posix;
    state.counters["listing/serial"] = listing / serial;
    state.counters["probe/listing"] = probe / listing;
}
BENCHMARK(BM_CatalogueLoad32k)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Heap growth of a loaded catalogue (items, tree, lists) divided by its entries.
void BM_CatalogueMemory100k(benchmark::State& state)
{
    TSynthTree* tree = memoryTree();
    if (!tree) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    double perEntry = 0;
    size_t items = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        auto catalogue = std::make_unique<TCatalogue>();
        LoadCatalogueData(*catalogue, tree->dataDir, QStringLiteral("EN"));
        malloc_trim(0);
        const size_t after = mallinfo2().uordblks;
        items = catalogue->Items.size();
        perEntry = items ? double(after - before) / double(items) : 0;
    }
    state.counters["entries"] = double(items);
    state.counters["bytes_per_entry"] = perEntry;
    state.counters["sizeof_item"] = double(sizeof(TTemplateItem));
}
BENCHMARK(BM_CatalogueMemory100k)->Iterations(1)->Unit(benchmark::kMillisecond);

// The template folders listed ahead on threads against one after another on the loading thread, in turn in
// every iteration (the order swapped each time, so neither always meets a warmer cache). On a local disk the
// two are close; with every open delayed (strace, see docs/performance.md) the threads' waits overlap.
void BM_LoadParallelVsSerial(benchmark::State& state)
{
    const QString dataDir = parallelTreeDataDir();
    if (dataDir.isEmpty()) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    double parallel = 0, serial = 0;
    size_t items = 0;
    bool parallelFirst = true;
    for (auto _ : state) {
        const auto timeParallel = [&] { return Seconds([&] { items = LoadCatalogueItems(dataDir, false); }); };
        const auto timeSerial = [&] {
            return Seconds([&] { benchmark::DoNotOptimize(LoadCatalogueItems(dataDir, false, true)); });
        };
        double p, s;
        if (parallelFirst) {
            p = timeParallel();
            s = timeSerial();
        } else {
            s = timeSerial();
            p = timeParallel();
        }
        parallelFirst = !parallelFirst;
        parallel += p;
        serial += s;
        state.SetIterationTime(p);
    }
    const double n = double(state.iterations());
    state.counters["entries"] = double(items);
    state.counters["parallel_s"] = parallel / n;
    state.counters["serial_s"] = serial / n;
    state.counters["parallel/serial"] = parallel / serial;
}
BENCHMARK(BM_LoadParallelVsSerial)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

// What composing FileBase on demand adds where it is read for every entry: the favourites save (two passes
// over all entries) and one look-up (FindByFileBase), over the 100,000-entry catalogue. The baseline in the
// same iteration is the same work over the FileBase texts stored beforehand, as the entries kept them before;
// "compose" is the bare cost of composing all of them once; the load of 100 favourites is 100 look-ups.
void BM_FileBaseOnDemand(benchmark::State& state)
{
    TSynthTree* tree = memoryTree();
    if (!tree) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    TCatalogue catalogue;
    LoadCatalogueData(catalogue, tree->dataDir, QStringLiteral("EN"));
    std::vector<QString> stored;
    stored.reserve(catalogue.Items.size());
    for (size_t i = 0; i < catalogue.Items.size(); ++i) {
        stored.push_back(catalogue.Items[i]->FileBase());
        catalogue.Items[i]->Favourite = i % 1000 == 0;
    }
    const QString wanted = stored[stored.size() / 2].toUpper();
    const QString section = Favourites::SectionName(QStringLiteral("EN"));
    // A settings file with 100 favourites, spelled in another letter case.
    TIniFile favourites(QString{});
    for (size_t i = 0; i < stored.size(); i += stored.size() / 100)
        favourites.writeString(section, QString::number(i), stored[i].toUpper());
    double save = 0, savedStored = 0, find = 0, findStored = 0, compose = 0, loadMarks = 0;
    for (auto _ : state) {
        TIniFile ini(QString{});
        save += Seconds([&] { Favourites::SaveFavourites(ini, QStringLiteral("EN"), catalogue); });
        // The save's own two passes over the entries, with the stored texts.
        savedStored += Seconds([&] {
            QHash<QString, int> marks;
            marks.reserve(qsizetype(stored.size()));
            for (const QString& fileBase : stored)
                ++marks[fileBase.toLower()];
            TIniFile written(QString{});
            int n = 0;
            for (size_t i = 0; i < stored.size(); ++i) {
                const QString lowered = stored[i].toLower();
                if (marks.value(lowered) > 0 && catalogue.Items[i]->Favourite)
                    written.writeString(section, QString::number(n++), stored[i]);
            }
        });
        find += Seconds([&] { benchmark::DoNotOptimize(catalogue.FindByFileBase(wanted)); });
        findStored += Seconds([&] {
            const QString lowered = wanted.toLower();
            for (const QString& fileBase : stored) {
                if (fileBase.toLower() == lowered)
                    break;
            }
        });
        compose += Seconds([&] {
            for (const auto& item : catalogue.Items)
                benchmark::DoNotOptimize(item->FileBase());
        });
        loadMarks += Seconds([&] { Favourites::LoadFavourites(favourites, QStringLiteral("EN"), catalogue); });
        state.SetIterationTime(save);
    }
    const double n = double(state.iterations());
    state.counters["save_ms"] = save / n * 1000;
    state.counters["save_stored_ms"] = savedStored / n * 1000;
    state.counters["save/stored"] = save / savedStored;
    state.counters["find_ms"] = find / n * 1000;
    state.counters["find_stored_ms"] = findStored / n * 1000;
    state.counters["find/stored"] = find / findStored;
    state.counters["compose_all_ms"] = compose / n * 1000;
    state.counters["load_100_favourites_ms"] = loadMarks / n * 1000;
}
BENCHMARK(BM_FileBaseOnDemand)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--load-only") == 0) {
        bool probe = false;
        bool serial = false;
        for (int i = 3; i < argc; ++i) {
            probe = probe || std::strcmp(argv[i], "--probe") == 0;
            serial = serial || std::strcmp(argv[i], "--serial") == 0;
        }
        std::printf("%zu items\n", LoadCatalogueItems(FolderArgument(argv[2]), probe, serial));
        return 0;
    }
    TakeTreeArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
