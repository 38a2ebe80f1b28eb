// SearchRows over a large template list against the floor: scanning the same cached lower-case row texts
// with QStringView::contains, without a list interface, tokenizer or visibility changes.
#include "support/TextSearch.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

// Each row is built from fixed word lists, and the seeded generator below makes the list the same
// in every run, so timings and match counts can be compared across runs.
constexpr int kRows = 100'000;
// Holds two words in mixed case; baselineScan looks for their lower-case forms "tennis" and "blue"
// in the cached texts, and the ratio benchmark checks that SearchRows and the baseline count the
// same rows.
const QString kSearch = QStringLiteral("Tennis blue");

// A template list as the window keeps it: one visible column with empty cells, the four-line hint, and the
// lower-cased row text cached per row.
class TCachedList final : public ISearchableList
{
public:
    explicit TCachedList(int rows)
    {
        const std::array kinds{u"Bracket", u"Round Robin", u"Set Sheet", u"Score Card", u"Schedule", u"Certificate"};
        const std::array groups{u"Tennis",    u"Football", u"Volleyball", u"Table Tennis",
                                u"Badminton", u"Chess",    u"Hockey",     u"Basketball"};
        const std::array names{u"Knockout Bracket", u"Double Elimination", u"Group Table", u"Score Sheet",
                               u"Seeding List"};
        const std::array texts{u"8", u"16", u"32", u"64"};
        const std::array subs{u"Small", u"Large", u"With Seeds", u"Consolation"};
        const std::array styles{u"Classic", u"Modern", u"Sport", u"Minimal"};
        const std::array themes{u"Blue", u"Red", u"Green", u"Grey"};
        // A fixed seed: every construction gives the same sequence of picks and so the same rows.
        uint32_t seed = 12345;
        const auto next = [&seed](size_t n) {
            seed = seed * 1103515245u + 12345u;
            // Each call advances the seed and takes its upper bits modulo n, giving an index from
            // 0 to n-1 into the array of that size.
            return (seed >> 16) % n;
        };
        m_hints.reserve(size_t(rows));
        m_lowered.reserve(size_t(rows));
        m_visible.assign(size_t(rows), true);
        for (int row = 0; row < rows; ++row) {
            // Style and theme are drawn once and used twice, in the hint's third line and in the
            // ID's suffix. For example, row 705 with Modern and Blue ends in "Template ID:
            // t5-EN-m-b", since 705 % 700 = 5.
            const auto style = next(styles.size());
            const auto theme = next(themes.size());
            QString hint = QString::fromUtf16(kinds[next(kinds.size())]) + u" - " +
                           QString::fromUtf16(groups[next(groups.size())]) + u'\n' +
                           QString::fromUtf16(names[next(names.size())]) + u' ' +
                           QString::fromUtf16(texts[next(texts.size())]) + u", " +
                           QString::fromUtf16(subs[next(subs.size())]) + u'\n' + QString::fromUtf16(styles[style]) +
                           u", " + QString::fromUtf16(themes[theme]) + u"\nTemplate ID: t" +
                           QString::number(row % 700) + u"-EN-" + QString::fromUtf16(styles[style]).left(1).toLower() +
                           u'-' + QString::fromUtf16(themes[theme]).left(1).toLower();
            m_hints.push_back(std::move(hint));
            // The cache is filled from the uncached definition, so both searches see the same texts.
            m_lowered.push_back(ISearchableList::loweredRowText(row));
        }
    }

    int rowCount() const override { return int(m_hints.size()); }
    int columnCount() const override { return 1; }
    bool isColumnVisible(int) const override { return true; }
    QString cellText(int, int) const override { return {}; }
    QString hintText(int row) const override { return m_hints[size_t(row)]; }
    void setRowVisible(int row, bool visible) override { m_visible[size_t(row)] = visible; }
    QString loweredRowText(int row) const override { return m_lowered[size_t(row)]; }

    const std::vector<QString>& lowered() const { return m_lowered; }

private:
    std::vector<QString> m_hints;
    std::vector<QString> m_lowered;
    std::vector<char> m_visible;
};

const TCachedList& sharedList()
{
    // Built on first use and shared by all three benchmarks, so the 100,000-row list is generated
    // only once per process.
    static TCachedList list(kRows);
    return list;
}

int baselineScan(const std::vector<QString>& lowered)
{
    const QString first = QStringLiteral("tennis");
    const QString second = QStringLiteral("blue");
    int count = 0;
    for (const QString& text : lowered) {
        const QStringView view(text);
        // Both words must occur, in any order and anywhere in the text. Case-sensitive matching is
        // enough because the texts are already lower-cased. "Table Tennis" rows match "tennis" as
        // well.
        if (view.contains(first, Qt::CaseSensitive) && view.contains(second, Qt::CaseSensitive))
            ++count;
    }
    return count;
}

void BM_SearchRows(benchmark::State& state)
{
    // A copy, because the shared list is const and setRowVisible changes the list. The copy is
    // made once, before the timed loop.
    TCachedList list = sharedList();
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchRows(list, kSearch));
    // Rows per iteration, so the report shows rows per second.
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BaselineContains(benchmark::State& state)
{
    const std::vector<QString>& lowered = sharedList().lowered();
    for (auto _ : state)
        benchmark::DoNotOptimize(baselineScan(lowered));
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Both in turn within each iteration, so that load from other processes hits both alike.
void BM_SearchRowsToBaselineRatio(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    TCachedList list = sharedList();
    Clock::duration search{};
    Clock::duration baseline{};
    int matches = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const TSearchResult result = SearchRows(list, kSearch);
        const auto t1 = Clock::now();
        // Scans the copy's cached texts, the same ones SearchRows was given, so a difference in
        // count comes from the search itself.
        const int expected = baselineScan(list.lowered());
        const auto t2 = Clock::now();
        search += t1 - t0;
        baseline += t2 - t1;
        if (result.count != expected)
            state.SkipWithError("SearchRows and the baseline disagree");
        matches = expected;
    }
    // Summed durations of all iterations: above 1 means SearchRows took longer than the plain
    // scan.
    state.counters["ratio"] = double(search.count()) / double(baseline.count());
    state.counters["matches"] = matches;
}

} // namespace

BENCHMARK(BM_SearchRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineContains)->Unit(benchmark::kMillisecond);
// The longer minimum time gives the ratio more paired iterations.
BENCHMARK(BM_SearchRowsToBaselineRatio)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
