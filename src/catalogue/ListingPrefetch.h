#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/FileNaming.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// Looks at the template folders of a load ahead of the loader on a few threads, so that on a network share,
// where every open waits for the server, the waits overlap instead of adding up. The loader still takes the
// answers one by one in catalogue order on its own thread. The threads touch nothing but this object: they
// read its own copies of the ids and parts and write its answer slots.
//
// Job i is the folder of template ids[i / parts.size()] in style and theme parts[i % parts.size()], the order
// in which the loader makes the entries.
class TListingPrefetch final
{
public:
    // At most this many looks at folders are under way besides the loader's own.
    static constexpr int MaxThreads = 8;

    // threads == 0 looks at every folder on the calling thread when take() asks for it.
    TListingPrefetch(QString dataDir, std::vector<QString> ids,
                     std::vector<QExplicitlySharedDataPointer<const TFileBaseParts>> parts, bool probe, int threads);
    // Stops the threads after the folder each has in hand, and waits for them.
    ~TListingPrefetch();
    TListingPrefetch(const TListingPrefetch&) = delete;
    TListingPrefetch& operator=(const TListingPrefetch&) = delete;

    size_t size() const { return m_count; }
    // The answer of job index: waits while a thread has it in hand; looks itself when no thread has taken it
    // yet or the thread's look failed (then an exception reaches the caller here).
    FileNaming::TAvailScan take(size_t index);

private:
    enum TState : std::uint8_t { Free, Taken, Done, Failed };

    FileNaming::TAvailScan scan(size_t index) const;
    void work();

    const QString m_dataDir;
    const std::vector<QString> m_ids;
    const std::vector<QExplicitlySharedDataPointer<const TFileBaseParts>> m_parts;
    const bool m_probe;
    const size_t m_count;
    std::unique_ptr<std::atomic<std::uint8_t>[]> m_states;
    std::unique_ptr<FileNaming::TAvailScan[]> m_answers;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};
