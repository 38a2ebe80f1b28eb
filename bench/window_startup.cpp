// Start-up of the real program (process start to the welcome page with the sample catalogue loaded)
// against a minimal Qt window that shows a line of text and quits, interleaved in every iteration. Reports
// the ratio of wall-clock times (means), that of the program's own work (its time less the start pause,
// which is a fixed wait by design), and the ratio of processor times (user + system, medians).
//   brackora_bench_window_startup [--also PATH] [benchmark options]
//     --also PATH runs another build of the program (its own portable folder) in the same iterations.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <numeric>
#include <optional>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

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

struct TRun
{
    double wallSeconds = -1;
    double cpuSeconds = -1; // user + system of the child, all its threads
};

// One run of program as a child of its own, its processor time taken from wait4 when it ends.
TRun runOnce(const QString& program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BRACKORA_QUIT_WHEN_READY"), QStringLiteral("1"));
    std::vector<QByteArray> envText;
    for (const QString& line : env.toStringList())
        envText.push_back(line.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& line : envText)
        envp.push_back(line.data());
    envp.push_back(nullptr);
    QByteArray path = QFile::encodeName(program);
    char* argv[] = {path.data(), nullptr};

    TRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, envp.data()) != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& value) { return double(value.tv_sec) + double(value.tv_usec) / 1e6; };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double mean(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// A second build of the program to run beside the first in the same iterations (--also PATH), so that a
// change is measured before and after in one run.
QString& otherBrowser()
{
    static QString path;
    return path;
}

// Every iteration runs each program once, in an order that turns by one each time.
void BM_StartupVsMinimalWindow(benchmark::State& state)
{
    const QString browser = QStringLiteral(BRACKORA_BENCH_BROWSER);
    const TSettingsFileKept kept(browser);
    std::optional<TSettingsFileKept> otherKept;
    QStringList programs = {browser, QStringLiteral(BRACKORA_BENCH_MINIMAL)};
    if (!otherBrowser().isEmpty()) {
        programs.append(otherBrowser());
        otherKept.emplace(otherBrowser());
    }
    std::vector<std::vector<double>> wall(programs.size());
    std::vector<std::vector<double>> cpu(programs.size());
    qsizetype first = 0;
    for (auto _ : state) {
        for (qsizetype step = 0; step < programs.size(); ++step) {
            const qsizetype index = (first + step) % programs.size();
            const TRun run = runOnce(programs[index]);
            if (run.wallSeconds < 0) {
                state.SkipWithError(qPrintable(programs[index] + QStringLiteral(" did not start and quit")));
                return;
            }
            wall[index].push_back(run.wallSeconds);
            cpu[index].push_back(run.cpuSeconds);
        }
        first = (first + 1) % programs.size();
        state.SetIterationTime(wall[0].back());
    }
    const double browserWall = mean(wall[0]);
    const double minimalWall = mean(wall[1]);
    state.counters["browser_ms"] = browserWall * 1000;
    state.counters["minimal_ms"] = minimalWall * 1000;
    state.counters["ratio"] = browserWall / minimalWall;
    // The window's start timer waits this long before the language is applied.
    constexpr double StartPauseSeconds = 0.050;
    state.counters["ratio_without_pause"] = (browserWall - StartPauseSeconds) / minimalWall;
    // Processor time leaves the pause out by itself and moves less with the other work on the machine.
    const double minimalCpu = median(cpu[1]);
    state.counters["browser_cpu_ms"] = median(cpu[0]) * 1000;
    state.counters["minimal_cpu_ms"] = minimalCpu * 1000;
    state.counters["cpu_ratio"] = median(cpu[0]) / minimalCpu;
    if (programs.size() > 2) {
        state.counters["also_cpu_ms"] = median(cpu[2]) * 1000;
        state.counters["also_cpu_ratio"] = median(cpu[2]) / minimalCpu;
    }
}

} // namespace

BENCHMARK(BM_StartupVsMinimalWindow)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--also") == 0) {
        otherBrowser() = QFileInfo(QFile::decodeName(argv[2])).absoluteFilePath();
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
