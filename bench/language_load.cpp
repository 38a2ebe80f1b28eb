// Loading the English language with an update file that holds 200,000 component keys, written sorted, in
// descending and in random order, and with one of 100,000 message pairs. Each iteration loads all three
// orders in turn, so load from other processes hits them alike; the counters are the orders' times against
// the sorted one.
//
//   brackora_bench_language_load [benchmark options]

#include "localisation/LanguageManager.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int KeyCount = 200'000;
constexpr int MessageCount = 100'000;

enum class TOrder { Sorted, Descending, Random };

QByteArray updateFile(TOrder order)
{
    std::vector<int> numbers(KeyCount);
    for (int i = 0; i < KeyCount; ++i)
        numbers[i] = i;
    if (order == TOrder::Descending)
        std::reverse(numbers.begin(), numbers.end());
    else if (order == TOrder::Random)
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(20));
    QByteArray text = "[TfrmBKView]\n";
    for (const int number : numbers) // zero-padded, so the order of the numbers is that of the keys
        text += "lb" + QByteArray::number(number).rightJustified(6, '0') + ".Caption=Text " +
                QByteArray::number(number) + '\n';
    return text;
}

QByteArray messagesFile()
{
    QByteArray text = "[messages]\n";
    for (int i = 0; i < MessageCount; ++i)
        text += "Original " + QByteArray::number(i) + "\nTranslation " + QByteArray::number(i) + '\n';
    return text;
}

// A language folder of its own for each case: the shipped English base file and the update file. The base
// file's keys lie before and after the update's, so no order of the update appends only at one end.
struct TLanguageFolder
{
    QTemporaryDir dir;

    explicit TLanguageFolder(const QByteArray& update)
    {
        QFile base(QStringLiteral(BRACKORA_LANGS_DIR "/main.EN.lng"));
        if (base.open(QIODevice::ReadOnly))
            write("main.EN.lng", base.readAll());
        write("big.EN.lngu", update);
    }
    void write(const char* name, const QByteArray& data) const
    {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(data);
    }
};

double loadSeconds(const TLanguageFolder& folder)
{
    TLanguageManager manager(folder.dir.path());
    manager.SetFolder(folder.dir.path());
    const auto start = std::chrono::steady_clock::now();
    manager.SetLanguageCode(QStringLiteral("EN"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(manager.Properties().size());
    return seconds;
}

void BM_UpdateKeysByOrder(benchmark::State& state)
{
    const TLanguageFolder sorted(updateFile(TOrder::Sorted));
    const TLanguageFolder descending(updateFile(TOrder::Descending));
    const TLanguageFolder random(updateFile(TOrder::Random));
    double sortedSeconds = 0;
    double descendingSeconds = 0;
    double randomSeconds = 0;
    for (auto _ : state) {
        const double s = loadSeconds(sorted);
        const double d = loadSeconds(descending);
        const double r = loadSeconds(random);
        state.SetIterationTime(s + d + r);
        sortedSeconds += s;
        descendingSeconds += d;
        randomSeconds += r;
    }
    const double n = double(state.iterations());
    state.counters["sorted_ms"] = 1000 * sortedSeconds / n;
    state.counters["descending_ms"] = 1000 * descendingSeconds / n;
    state.counters["random_ms"] = 1000 * randomSeconds / n;
    state.counters["descending_ratio"] = descendingSeconds / sortedSeconds;
    state.counters["random_ratio"] = randomSeconds / sortedSeconds;
}

void BM_UpdateMessages100k(benchmark::State& state)
{
    const TLanguageFolder folder(messagesFile());
    for (auto _ : state)
        state.SetIterationTime(loadSeconds(folder));
    state.SetItemsProcessed(state.iterations() * MessageCount);
}

} // namespace

BENCHMARK(BM_UpdateKeysByOrder)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_UpdateMessages100k)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
