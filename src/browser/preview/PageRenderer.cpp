#include "browser/preview/PageRenderer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>

using namespace PreviewPages;

TPageRenderer::TPageRenderer(QObject* parent) : QObject(parent), m_cache(CacheKilobytes)
{
    // Qt's PDF engine draws one page at a time whatever the threads; a second thread lets an SVG page or a
    // picture be drawn beside it, and more would only queue.
    m_pool.setMaxThreadCount(2);
}

TPageRenderer::~TPageRenderer()
{
    m_latest.store(std::numeric_limits<quint64>::max());
    m_liveGeneration.store(std::numeric_limits<quint64>::max());
    m_pool.clear();
    m_pool.waitForDone();
}

void TPageRenderer::setSource(const TPreviewSource& source)
{
    cancel();
    m_liveGeneration.store(++m_generation);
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
    m_latest.store(serial);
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
    m_latest.store(++m_nextSerial);
}

void TPageRenderer::clearCache()
{
    m_cache.clear();
}

void TPageRenderer::start(const TPageRequest& request, bool ahead)
{
    const quint64 generation = m_generation;
    const std::atomic<quint64>* latest = ahead ? &m_liveGeneration : &m_latest;
    // The destructor waits for the pool, so the job's answer always finds this object; a queued call to
    // an object deleted meanwhile is discarded by Qt.
    (void)QtConcurrent::run(&m_pool, [this, request, generation, latest, ahead] {
        const TRenderedPage page = RenderPage(request, latest);
        QMetaObject::invokeMethod(
            this, [this, page, generation, ahead] { delivered(page, generation, ahead); }, Qt::QueuedConnection);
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
