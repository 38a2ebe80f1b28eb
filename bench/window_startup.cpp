// Start-up of the real program (process start to the welcome page with the sample catalogue loaded)
// against a minimal Qt window that starts and quits, interleaved in every iteration. Reports the ratio, and
// the ratio of the program's own work: its time less the start pause, which is a fixed wait by design.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The program writes its settings beside itself, into the portable folder the person runs; every run here
// would leave its own there. The folder's settings file is put back as it was, or removed when there was none.
class TSettingsFileKept final
{
public:
    explicit TSettingsFileKept(const QString& program)
        : m_path(QFileInfo(program).absoluteDir().filePath(QStringLiteral("brackora.ini")))
    {
        QFile file(m_path);
        m_existed = file.open(QIODevice::ReadOnly);
        if (m_existed)
            m_content = file.readAll();
    }
    ~TSettingsFileKept()
    {
        if (!m_existed) {
            QFile::remove(m_path);
            return;
        }
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(m_content);
    }
    TSettingsFileKept(const TSettingsFileKept&) = delete;
    TSettingsFileKept& operator=(const TSettingsFileKept&) = delete;

private:
    QString m_path;
    bool m_existed = false;
    QByteArray m_content;
};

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
    const TSettingsFileKept kept(browser);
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
