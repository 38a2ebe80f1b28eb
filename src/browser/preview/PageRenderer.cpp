#include "browser/preview/PageRenderer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>

using namespace PreviewPages;

struct TPageRenderer::TLink
{
    QMutex mutex;
    TPageRenderer* owner = nullptr;         // null once the renderer is gone
    std::atomic<quint64> latest{0};         // the serial of the newest request
    std::atomic<quint64> liveGeneration{0}; // the renderer's generation, for the pages drawn ahead
};

QThreadPool& TPageRenderer::pool()
{
    static QThreadPool* const threads = [] {
        auto* created = new QThreadPool;
        // Qt's PDF engine draws one page at a time whatever the threads; a second thread lets an SVG page or
        // a picture be drawn beside it, and more would only queue.
        created->setMaxThreadCount(2);
        return created;
    }();
    return *threads;
}

TPageRenderer::TPageRenderer(QObject* parent)
    : QObject(parent), m_cache(CacheKilobytes), m_link(std::make_shared<TLink>())
{
    m_link->owner = this;
}

TPageRenderer::~TPageRenderer()
{
    {
        const QMutexLocker lock(&m_link->mutex);
        m_link->owner = nullptr;
    }
    m_link->latest.store(std::numeric_limits<quint64>::max());
    m_link->liveGeneration.store(std::numeric_limits<quint64>::max());
    releasePdf();
}

void TPageRenderer::releasePdf()
{
    if (!m_pdf)
        return;
    // Queued behind the jobs still drawing from it; the last of them to end closes it.
    (void)QtConcurrent::run(&pool(), [pdf = std::exchange(m_pdf, {})]() mutable { pdf.reset(); });
}

void TPageRenderer::setSource(const TPreviewSource& source)
{
    cancel();
    m_link->liveGeneration.store(++m_generation);
    releasePdf();
    if (source.kind == TPreviewKind::Pdf)
        m_pdf = NewOpenPdf();
    m_source = source;
    m_pageCount = -1;
    m_pageSizes.clear();
    m_prefetching.clear();
    m_stamps.clear();
    // The stamps make an edited file a new key, so the cache never shows the page as it was.
    for (const QString& file : std::as_const(m_source.files)) {
        const QFileInfo info(file);
        m_stamps.append({info.lastModified().toMSecsSinceEpoch(), info.size()});
    }
    if (m_source.kind != TPreviewKind::Pdf) {
        m_pageCount = int(m_source.files.size());
        m_pageSizes.resize(m_pageCount);
    }
}

TPageRenderer::TPageKey TPageRenderer::keyOf(int page, QSize pixels) const
{
    const int file = m_source.kind == TPreviewKind::Pdf ? 0 : page;
    const TStamp stamp = m_stamps.value(file);
    return {m_source.files.value(file), stamp.modified, stamp.size, page, pixels};
}

bool TPageRenderer::isCached(int page, const TPageLayout& layout) const
{
    const QSizeF size = pageSize(page);
    return !size.isEmpty() && m_cache.contains(keyOf(page, PagePixelSize(size, layout)));
}

void TPageRenderer::requestPage(int page, const TPageLayout& layout)
{
    const quint64 serial = ++m_nextSerial;
    m_link->latest.store(serial);
    m_pending = serial;
    if (m_source.kind == TPreviewKind::None || m_source.files.isEmpty())
        return;
    const QSizeF size = pageSize(page);
    if (!size.isEmpty()) {
        if (const QImage* cached = m_cache.object(keyOf(page, PagePixelSize(size, layout)))) {
            m_pending = 0;
            TRenderedPage answer;
            answer.serial = serial;
            answer.page = page;
            answer.pageCount = m_pageCount;
            answer.pageSizes = m_pageSizes;
            answer.image = *cached;
            emit pageRendered(answer);
            return;
        }
    }
    start({m_source.kind, m_source.files, page, layout, serial}, false);
}

void TPageRenderer::prefetchPage(int page, const TPageLayout& layout)
{
    if (m_source.kind == TPreviewKind::None || page < 0 || (m_pageCount >= 0 && page >= m_pageCount) ||
        m_prefetching.contains(page) || isCached(page, layout))
        return;
    m_prefetching.insert(page);
    start({m_source.kind, m_source.files, page, layout, m_generation}, true);
}

void TPageRenderer::cancel()
{
    m_pending = 0;
    // Jobs still queued see a newer serial and skip their page.
    m_link->latest.store(++m_nextSerial);
}

void TPageRenderer::clearCache()
{
    m_cache.clear();
}

void TPageRenderer::start(const TPageRequest& request, bool ahead)
{
    const quint64 generation = m_generation;
    // The answer goes to the renderer only while it lives: the link's lock keeps it from being deleted while
    // the answer is posted, and Qt discards an answer posted to an object deleted before it arrives.
    (void)QtConcurrent::run(&pool(), [link = m_link, pdf = m_pdf, request, generation, ahead] {
        const TRenderedPage page = RenderPage(request, ahead ? &link->liveGeneration : &link->latest, pdf.get());
        const QMutexLocker lock(&link->mutex);
        if (TPageRenderer* owner = link->owner) {
            QMetaObject::invokeMethod(
                owner, [owner, page, generation, ahead] { owner->delivered(page, generation, ahead); },
                Qt::QueuedConnection);
        }
    });
}

void TPageRenderer::delivered(const TRenderedPage& page, quint64 generation, bool ahead)
{
    if (generation != m_generation)
        return; // a page of a document no longer shown
    if (ahead)
        m_prefetching.remove(page.page);
    if (page.skipped)
        return;
    if (page.pageCount > 0) {
        m_pageCount = page.pageCount;
        m_pageSizes.resize(m_pageCount);
        for (int index = 0; index < page.pageSizes.size() && index < m_pageCount; ++index) {
            if (!page.pageSizes.at(index).isEmpty())
                m_pageSizes[index] = page.pageSizes.at(index);
        }
    } else if (page.problem != TPageProblem::None && m_source.kind == TPreviewKind::Pdf) {
        m_pageCount = 0;
        m_pageSizes.clear();
    }
    if (!page.image.isNull()) {
        const qsizetype bytes = page.image.sizeInBytes();
        m_cache.insert(keyOf(page.page, page.image.size()), new QImage(page.image), int(bytes / 1024) + 1);
    }
    if (!ahead && page.serial == m_pending) {
        m_pending = 0;
        TRenderedPage answer = page;
        answer.pageCount = m_pageCount;
        answer.pageSizes = m_pageSizes;
        emit pageRendered(answer);
    }
}
