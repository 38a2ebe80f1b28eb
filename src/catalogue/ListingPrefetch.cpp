/*
 * Carries out the prefetch: the constructor starts the workers, which claim job indices from a
 * shared counter and move each job's state from Free to Taken and then to Done or Failed. take()
 * runs on the loader's thread and either claims a job that is still Free and scans it itself, or
 * waits until the worker holding the job publishes its answer.
 */
#include "catalogue/ListingPrefetch.h"

#include <algorithm>
#include <system_error>
#include <utility>

TListingPrefetch::TListingPrefetch(QString dataDir, std::vector<QString> ids,
                                   std::vector<QExplicitlySharedDataPointer<const TFileBaseParts>> parts, bool probe,
                                   int threads)
    : m_dataDir(std::move(dataDir)), m_ids(std::move(ids)), m_parts(std::move(parts)), m_probe(probe),
      m_count(m_ids.size() * m_parts.size()), m_states(new std::atomic<std::uint8_t>[m_count]),
      m_answers(new FileNaming::TAvailScan[m_count])
{
    for (size_t i = 0; i < m_count; ++i)
        m_states[i].store(Free, std::memory_order_relaxed);
    // threads 20 with 5 jobs gives min(8, 5) = 5 workers; a negative count clamps to 0, which
    // leaves every scan to take().
    const size_t wanted = std::min(size_t(std::clamp(threads, 0, MaxThreads)), m_count);
    m_threads.reserve(wanted);
    for (size_t t = 0; t < wanted; ++t) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Out of threads: the ones started and the loader's own thread do the rest.
            break;
        }
    }
}

TListingPrefetch::~TListingPrefetch()
{
    m_stop.store(true, std::memory_order_relaxed);
    for (std::thread& thread : m_threads)
        thread.join();
}

FileNaming::TAvailScan TListingPrefetch::scan(size_t index) const
{
    // Job 7 with 3 parts is template m_ids[2] in part m_parts[1].
    const QString fileBase = m_parts[index % m_parts.size()]->FileBase(m_ids[index / m_parts.size()]);
    return m_probe ? FileNaming::ScanTemplateFolderByProbe(m_dataDir, fileBase)
                   : FileNaming::ScanTemplateFolder(m_dataDir, fileBase);
}

void TListingPrefetch::work()
{
    while (!m_stop.load(std::memory_order_relaxed)) {
        const size_t index = m_next.fetch_add(1, std::memory_order_relaxed);
        if (index >= m_count)
            return;
        std::uint8_t expected = Free;
        // The loader looks itself at a folder it needs before any thread got to it.
        if (!m_states[index].compare_exchange_strong(expected, Taken, std::memory_order_acquire))
            continue;
        std::uint8_t state = Done;
        try {
            m_answers[index] = scan(index);
        } catch (...) {
            // Out of memory, say: the loader looks again on its own thread, where the error can be reported.
            state = Failed;
        }
        // The release store makes the answer written above visible to take()'s acquire load, and
        // notify_all wakes a take() waiting on this slot.
        m_states[index].store(state, std::memory_order_release);
        m_states[index].notify_all();
    }
}

FileNaming::TAvailScan TListingPrefetch::take(size_t index)
{
    std::atomic<std::uint8_t>& state = m_states[index];
    std::uint8_t seen = Free;
    if (state.compare_exchange_strong(seen, Taken, std::memory_order_acquire))
        return scan(index);
    // Loops because wait can return before the value has changed; it leaves once the state is Done
    // or Failed.
    while (seen == Taken) {
        state.wait(Taken, std::memory_order_acquire);
        seen = state.load(std::memory_order_acquire);
    }
    // A Failed job is scanned again here, so its exception reaches the loader.
    return seen == Failed ? scan(index) : m_answers[index];
}
