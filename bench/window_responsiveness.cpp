// How long the window's thread stays deaf while the real window (offscreen) loads a synthetic catalogue of
// 10,000 or 100,000 entries (templates x 5 styles x 4 themes). A 10 ms timer ticks on the window's thread
// from the start of the load until the window is ready again; the longest gap between two ticks (the first
// and last stretch included, from the start to the first tick and from the last tick to the end) is the
// longest time a click or a key would have waited.
//   BM_StartResponsiveness   window shown to its start signal (startupFinished): the start pause, the
//                            language applied, the first load, the welcome page
//   BM_ReloadResponsiveness  the reload of a double click on the version text (mVerDblClick), from the click
//                            until the window no longer reports itself busy
// Both wait in an event loop of their own and never call the load themselves, so they measure the same
// whether the load runs on the window's thread between passes of the events or on a worker that hands the
// finished catalogue over by a queued signal.
//
//   brackora_bench_window_responsiveness [--trees DIR] [benchmark options]
//     --trees DIR keeps the generated trees in DIR/e<entries>/ and uses them again in later runs.

#include "LoggedMessageBox.h"
#include "app/FrmBKView.h"
#include "support/widgets/Dialogs.h"

#include "WindowTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace {

constexpr int Styles = 5;
constexpr int Themes = 4;
constexpr int TickMs = 10;
// A load that never ends fails the benchmark instead of hanging it.
constexpr int GiveUpMs = 10 * 60 * 1000;

const TWindowTree* tree(int entries)
{
    return SharedWindowTree(entries, Styles, Themes);
}

// The ticks of a 10 ms timer on the calling thread and the longest stretch between two of them.
class TTickGaps final
{
public:
    explicit TTickGaps(std::function<void()> onTick = {}) : m_onTick(std::move(onTick))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(TickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            note();
            if (m_onTick)
                m_onTick();
        });
    }

    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_longestEnd = 0;
        m_ticks = 0;
        m_over50 = 0;
        m_marked = false;
        m_longestSinceMark = 0;
        m_timer.start();
    }

    // Ends the measure: the stretch from the last tick to now counts as a gap too.
    void finish()
    {
        m_timer.stop();
        note();
        --m_ticks;
    }

    // From the next tick on, gaps count for longestSinceMarkMs as well.
    void mark()
    {
        if (!m_marked) {
            m_marked = true;
            m_longestSinceMark = 0;
        }
    }
    bool marked() const { return m_marked; }
    double longestMs() const { return double(m_longest) / 1e6; }
    double longestSinceMarkMs() const { return double(m_longestSinceMark) / 1e6; }
    // When the longest gap ended, from the start.
    double longestEndMs() const { return double(m_longestEnd) / 1e6; }
    double totalSeconds() const { return double(m_last) / 1e9; }
    int ticks() const { return m_ticks; }
    int gapsOver50Ms() const { return m_over50; }

private:
    void note()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 gap = now - m_last;
        if (gap > m_longest) {
            m_longest = gap;
            m_longestEnd = now;
        }
        if (m_marked && m_ticks > 0)
            m_longestSinceMark = std::max(m_longestSinceMark, gap);
        if (gap > 50'000'000)
            ++m_over50;
        m_last = now;
        ++m_ticks;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    std::function<void()> m_onTick;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestEnd = 0;
    bool m_marked = false;
    qint64 m_longestSinceMark = 0;
    int m_ticks = 0;
    int m_over50 = 0;
};

// The figures of all iterations: the longest gap of any, the rest averaged.
struct TGapTotals
{
    double longestMs = 0;
    double longestLoadMs = 0;
    double longestEndMs = 0;
    double totalSeconds = 0;
    double ticks = 0;
    double over50 = 0;

    void add(const TTickGaps& gaps)
    {
        if (gaps.longestMs() > longestMs) {
            longestMs = gaps.longestMs();
            longestEndMs = gaps.longestEndMs();
        }
        longestLoadMs = std::max(longestLoadMs, gaps.marked() ? gaps.longestSinceMarkMs() : gaps.longestMs());
        totalSeconds += gaps.totalSeconds();
        ticks += gaps.ticks();
        over50 += gaps.gapsOver50Ms();
    }

    void report(benchmark::State& state) const
    {
        const double n = double(state.iterations());
        state.counters["longest_gap_ms"] = longestMs;
        // The gaps from the first tick that finds the load running to the welcome page: the start's own
        // steps before the load (language files, translation, first paint) left out.
        state.counters["load_longest_gap_ms"] = longestLoadMs;
        state.counters["longest_gap_end_ms"] = longestEndMs;
        state.counters["load_s"] = totalSeconds / n;
        state.counters["ticks"] = ticks / n;
        state.counters["gaps_over_50ms"] = over50 / n;
    }
};

// Runs the event loop until done is called or the benchmark gives up; false when it gave up.
bool runUntil(QEventLoop& loop)
{
    bool gaveUp = false;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, [&] {
        gaveUp = true;
        loop.quit();
    });
    giveUp.start(GiveUpMs);
    loop.exec();
    return !gaveUp;
}

void BM_StartResponsiveness(benchmark::State& state)
{
    const TWindowTree* synth = tree(int(state.range(0)));
    if (!synth) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    TGapTotals totals;
    size_t entries = 0;
    for (auto _ : state) {
        auto window = std::make_unique<TfrmBKView>(synth->programDir);
        QEventLoop loop;
        QObject::connect(window.get(), &TfrmBKView::startupFinished, &loop, &QEventLoop::quit);
        TTickGaps* self = nullptr;
        TTickGaps gaps([&] {
            if (window->isBusy())
                self->mark();
        });
        self = &gaps;
        gaps.start();
        window->show();
        const bool ended = window->isStarted() || runUntil(loop);
        gaps.finish();
        if (!ended) {
            state.SkipWithError("the window did not reach its welcome page");
            return;
        }
        state.SetIterationTime(gaps.totalSeconds());
        totals.add(gaps);
        SettleWindow();
        entries = window->catalogue().Items.size();
        window.reset();
        QFile::remove(synth->programDir + QStringLiteral("brackora.ini"));
    }
    totals.report(state);
    state.counters["entries"] = double(entries);
}

void BM_ReloadResponsiveness(benchmark::State& state)
{
    const TWindowTree* synth = tree(int(state.range(0)));
    if (!synth) {
        state.SkipWithError("cannot generate the synthetic catalogue");
        return;
    }
    auto window = std::make_unique<TfrmBKView>(synth->programDir);
    {
        QEventLoop loop;
        QObject::connect(window.get(), &TfrmBKView::startupFinished, &loop, &QEventLoop::quit);
        window->show();
        if (!window->isStarted() && !runUntil(loop)) {
            state.SkipWithError("the window did not reach its welcome page");
            return;
        }
        SettleWindow();
    }
    TGapTotals totals;
    for (auto _ : state) {
        QEventLoop loop;
        bool clicked = false;
        // The reload ends when the window is no longer busy: at once after the click when the load runs
        // inside it, at a later tick when the catalogue comes from elsewhere.
        TTickGaps gaps([&] {
            if (clicked && !window->isBusy())
                loop.quit();
        });
        QTimer::singleShot(0, window.get(), [&] {
            window->mVerDblClick();
            clicked = true;
            if (!window->isBusy())
                loop.quit();
        });
        gaps.start();
        const bool ended = runUntil(loop);
        gaps.finish();
        if (!ended) {
            state.SkipWithError("the reload did not end");
            return;
        }
        state.SetIterationTime(gaps.totalSeconds());
        totals.add(gaps);
        SettleWindow();
    }
    totals.report(state);
    state.counters["entries"] = double(window->catalogue().Items.size());
    window.reset();
    QFile::remove(synth->programDir + QStringLiteral("brackora.ini"));
}

} // namespace

int main(int argc, char** argv)
{
    WindowTreeRoot() = TakeTreesOption(argc, argv);
    return RunWindowBenchmarks(argc, argv, [] {
        RegisterSizes("BM_StartResponsiveness", BM_StartResponsiveness, {10000, 100000}, 5, 2);
        RegisterSizes("BM_ReloadResponsiveness", BM_ReloadResponsiveness, {10000, 100000}, 5, 2);
    });
}
