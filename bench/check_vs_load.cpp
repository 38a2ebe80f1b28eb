// brackora-check's checks against the catalogue load of the same tree: the 32,000-entry synthetic catalogue
// of catalogue_load.cpp (2,000 templates x 4 styles x 4 themes), both in every iteration, in turn.
//
//   brackora_bench_check [--tree DIR] [benchmark options]
//       generates the tree in a temporary folder, or checks and loads the data folder DIR (a synthgen tree)
//   brackora_bench_check --check-only DIR
//       checks the data folder DIR once and prints the summary (for perf and strace)

#include "catalogue/CatalogueCodes.h"
#include "check/CatalogueCheck.h"

#include "BenchSupport.h"
#include "SynthTree.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString treeDataDir()
{
    if (!GivenTree().isEmpty())
        return GivenTree();
    static const std::unique_ptr<TSynthTree> tree = MakeSynthTree(2000, 4, 4);
    return tree ? tree->dataDir : QString();
}

// Processor seconds of every thread of the process during work: less at the mercy of the other work on a
// shared machine than the wall clock, and the measure of what both spend on two cores.
double processorSeconds(const std::function<void()>& work)
{
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
}

// What no check of the thumbnails can do without: one listing of every template folder and of its _thumbs
// folder, and the size of every thumbnail (a picture that may be empty must at least be looked at). The
// catalogue load does only the first of the three. Returns the entries met.
qint64 walkCheckFloor(const QByteArray& folder, int depth)
{
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return 0;
    qint64 count = 0;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        ++count;
        // Depth 0 is the data folder, 3 a template folder, 4 its _thumbs folder.
        if (depth == 4) {
            struct stat st
            {
            };
            fstatat(dirfd(dir), entry->d_name, &st, 0);
        } else if (entry->d_type == DT_DIR &&
                   (depth < 3 || entry->d_name == CatalogueCodes::Bytes(CatalogueCodes::ThumbFolder))) {
            count += walkCheckFloor(folder + '/' + entry->d_name, depth + 1);
        }
    }
    closedir(dir);
    return count;
}

// The order swaps every iteration, so neither always meets the cache the other warmed.
void BM_CheckVsLoad32k(benchmark::State& state)
{
    const QString dataDir = treeDataDir();
    if (dataDir.isEmpty()) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    double check = 0, load = 0, checkCpu = 0, loadCpu = 0, floorCpu = 0;
    const QByteArray root = QFile::encodeName(dataDir);
    CatalogueCheck::TCheckResult result;
    size_t items = 0;
    bool checkFirst = true;
    for (auto _ : state) {
        double c = 0, l = 0;
        const auto timeCheck = [&] {
            // The last iteration's findings go outside the measured time.
            result = {};
            checkCpu +=
                processorSeconds([&] { c = Seconds([&] { result = CatalogueCheck::CheckDataFolders({dataDir}); }); });
        };
        const auto timeLoad = [&] {
            loadCpu += processorSeconds([&] { l = Seconds([&] { items = LoadCatalogueItems(dataDir, false); }); });
        };
        if (checkFirst) {
            timeCheck();
            timeLoad();
        } else {
            timeLoad();
            timeCheck();
        }
        floorCpu += processorSeconds([&] { benchmark::DoNotOptimize(walkCheckFloor(root, 0)); });
        checkFirst = !checkFirst;
        check += c;
        load += l;
        state.SetIterationTime(c);
    }
    const double n = double(state.iterations());
    state.counters["entries"] = double(result.entries);
    state.counters["loaded_items"] = double(items);
    state.counters["findings"] = double(result.findings.size());
    state.counters["check_ms"] = check / n * 1000;
    state.counters["load_ms"] = load / n * 1000;
    state.counters["ratio"] = check / load;
    state.counters["check_cpu_ms"] = checkCpu / n * 1000;
    state.counters["load_cpu_ms"] = loadCpu / n * 1000;
    state.counters["cpu_ratio"] = checkCpu / loadCpu;
    state.counters["floor_cpu_ms"] = floorCpu / n * 1000;
    state.counters["floor/load_cpu"] = floorCpu / loadCpu;
}
BENCHMARK(BM_CheckVsLoad32k)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The thumbnail check reads pictures through Qt's image plugins, which an application object locates.
    QCoreApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--check-only") == 0) {
        const CatalogueCheck::TCheckResult result = CatalogueCheck::CheckDataFolders({QFile::decodeName(argv[2])});
        std::printf("%s\n", qPrintable(CatalogueCheck::FormatSummary(result)));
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
