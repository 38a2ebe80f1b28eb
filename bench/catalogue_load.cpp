// Catalogue load against the floor of reading the tree's directory metadata once, and against the
// straightforward load with one existence test per probed name; memory per entry at 100,000 entries.
//
//   brackora_bench_catalogue                      run the benchmarks (generates the trees in a temp folder)
//   brackora_bench_catalogue --load-only DIR [--probe]
//                                                 load the data folder DIR once and exit (for strace -c -f)

#include "catalogue/CatalogueLoader.h"

#include "SynthCatalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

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

// A generated program folder that lives for the whole run.
struct TSynthTree
{
    QTemporaryDir dir;
    QString dataDir;
    qint64 entries = 0;
};

std::unique_ptr<TSynthTree> makeTree(int templates, int styles, int themes, bool minimal)
{
    auto tree = std::make_unique<TSynthTree>();
    SynthCatalogue::TSynthOptions options;
    options.templates = templates;
    options.styles = styles;
    options.themes = themes;
    options.minimal = minimal;
    const SynthCatalogue::TSynthResult result = SynthCatalogue::WriteSynthCatalogue(tree->dir.path(), options);
    if (!result.ok) {
        std::fprintf(stderr, "synthetic catalogue: %s\n", qPrintable(result.error));
        return nullptr;
    }
    tree->dataDir = tree->dir.path() + QStringLiteral("/EN/");
    tree->entries = qint64(templates) * styles * themes;
    return tree;
}

TSynthTree* loadTree()
{
    static const std::unique_ptr<TSynthTree> tree = makeTree(2000, 4, 4, false);
    return tree.get();
}

TSynthTree* memoryTree()
{
    static const std::unique_ptr<TSynthTree> tree = makeTree(6250, 4, 4, true);
    return tree.get();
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

// The same walk with plain readdir, the lowest cost of reading the directory metadata once.
qint64 walkPosix(const QByteArray& folder)
{
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return 0;
    qint64 count = 0;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        ++count;
        bool isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st
            {
            };
            isDir = fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (isDir)
            count += walkPosix(folder + '/' + entry->d_name);
    }
    closedir(dir);
    return count;
}

size_t loadCatalogue(const QString& dataDir, bool probe)
{
    TCatalogue catalogue;
    TLoadHooks hooks;
    hooks.probeAvailability = probe;
    const TLoadResult result = LoadCatalogueData(catalogue, dataDir, QStringLiteral("EN"), hooks);
    if (!result.ok)
        std::fprintf(stderr, "load failed: %s\n", qPrintable(result.error));
    return catalogue.Items.size();
}

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// All four measured in every iteration, interleaved, so machine noise hits them alike.
void BM_CatalogueLoad32k(benchmark::State& state)
{
    TSynthTree* tree = loadTree();
    if (!tree) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    const QByteArray root = QFile::encodeName(tree->dataDir);
    double qdir = 0, posix = 0, listing = 0, probe = 0;
    size_t items = 0;
    for (auto _ : state) {
        qdir += seconds([&] { benchmark::DoNotOptimize(walkQDirIterator(tree->dataDir)); });
        posix += seconds([&] { benchmark::DoNotOptimize(walkPosix(root)); });
        double load = seconds([&] { items = loadCatalogue(tree->dataDir, false); });
        listing += load;
        probe += seconds([&] { benchmark::DoNotOptimize(loadCatalogue(tree->dataDir, true)); });
        state.SetIterationTime(load);
    }
    const double n = double(state.iterations());
    state.counters["entries"] = double(items);
    state.counters["floor_qdir_s"] = qdir / n;
    state.counters["floor_posix_s"] = posix / n;
    state.counters["load_listing_s"] = listing / n;
    state.counters["load_probe_s"] = probe / n;
    state.counters["listing/floor_qdir"] = listing / qdir;
    state.counters["listing/floor_posix"] = listing / posix;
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

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--load-only") == 0) {
        const bool probe = argc >= 4 && std::strcmp(argv[3], "--probe") == 0;
        QString dataDir = QFile::decodeName(argv[2]);
        if (!dataDir.endsWith(QLatin1Char('/')))
            dataDir += QLatin1Char('/');
        std::printf("%zu items\n", loadCatalogue(dataDir, probe));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
