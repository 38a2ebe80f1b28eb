// Start-up of the real program (process start to the welcome page with the sample catalogue loaded)
// against a minimal Qt window that starts and quits, interleaved in every iteration. Reports the ratio, and
// the ratio of the program's own work: its time less the start pause, which is a fixed wait by design.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

double runOnce(const QString& program)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BRACKORA_QUIT_WHEN_READY"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    process.start(program, {});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartupVsMinimalWindow(benchmark::State& state)
{
    const QString browser = QStringLiteral(BRACKORA_BENCH_BROWSER);
    const QString minimal = QStringLiteral(BRACKORA_BENCH_MINIMAL);
    double browserTotal = 0;
    double minimalTotal = 0;
    for (auto _ : state) {
        const double minimalTime = runOnce(minimal);
        const double browserTime = runOnce(browser);
        if (minimalTime < 0 || browserTime < 0) {
            state.SkipWithError("a program did not start and quit");
            return;
        }
        minimalTotal += minimalTime;
        browserTotal += browserTime;
        state.SetIterationTime(browserTime);
    }
    const double n = double(state.iterations());
    state.counters["browser_ms"] = browserTotal / n * 1000;
    state.counters["minimal_ms"] = minimalTotal / n * 1000;
    state.counters["ratio"] = browserTotal / minimalTotal;
    // The window's start timer waits this long before the language is applied.
    constexpr double StartPauseSeconds = 0.050;
    state.counters["ratio_without_pause"] = (browserTotal - n * StartPauseSeconds) / minimalTotal;
}

} // namespace

BENCHMARK(BM_StartupVsMinimalWindow)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
