#pragma once

#include "browser/preview/PreviewPages.h"

#include <QCache>
#include <QHashFunctions>
#include <QImage>
#include <QObject>
#include <QSet>

#include <atomic>
#include <memory>

class QThreadPool;

// Draws the preview's pages off the window's thread (QtConcurrent on a pool of its own) and keeps the recent
// ones in a cache bounded by their bytes, keyed by file, the file's modification time and size, page and
// pixel size. Only the newest request is answered: a page asked for earlier is dropped when it arrives (it
// still fills the cache), so a quick run through the pages or the list never shows a page already left.
// A PDF stays open while it is the source. Nothing here ever waits for a page being drawn: a page of a huge
// document cannot be broken off inside Qt's PDF engine, so a closed preview or a program that ends leaves
// the drawing to finish (or to be ended with the process) and drops its answer.
class TPageRenderer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPageRenderer)

public:
    // The pages kept: 192 MB, some 70 screen-sized A3 pages.
    static constexpr int CacheKilobytes = 192 * 1024;

    explicit TPageRenderer(QObject* parent = nullptr);
    // Returns at once; the pages still being drawn are dropped when done.
    ~TPageRenderer() override;

    // The threads every renderer draws on. It is never deleted, so that no exit waits for them.
    static QThreadPool& pool();

    // A new document (or none); what was asked of the previous one is dropped.
    void setSource(const PreviewPages::TPreviewSource& source);
    const PreviewPages::TPreviewSource& source() const { return m_source; }
    // Asks for page at layout: from the cache at once, else drawn on a worker thread; pageRendered follows
    // unless a newer request comes first.
    void requestPage(int page, const PreviewPages::TPageLayout& layout);
    // Draws page into the cache ahead of its request, unless it is there or on its way.
    void prefetchPage(int page, const PreviewPages::TPageLayout& layout);
    // Drops the request that is waiting for its page.
    void cancel();
    void clearCache();
    bool isCached(int page, const PreviewPages::TPageLayout& layout) const;

    // What the document told so far: -1 pages until its first page arrived, an empty size for a page not read.
    int pageCount() const { return m_pageCount; }
    QSizeF pageSize(int page) const { return m_pageSizes.value(page); }
    bool isPending() const { return m_pending != 0; }

signals:
    void pageRendered(const PreviewPages::TRenderedPage& page);

private:
    struct TPageKey
    {
        QString file;
        qint64 modified = 0;
        qint64 size = 0;
        int page = 0;
        QSize pixels;

        bool operator==(const TPageKey&) const = default;
        friend size_t qHash(const TPageKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.file, key.modified, key.size, key.page, key.pixels.width(),
                              key.pixels.height());
        }
    };
    struct TStamp
    {
        qint64 modified = 0;
        qint64 size = 0;
    };

    // What the drawing jobs share with the renderer, kept alive by the jobs still running after it is gone.
    struct TLink;

    TPageKey keyOf(int page, QSize pixels) const;
    // Lets a pool thread close the open document: closing a long one takes as long as opening it.
    void releasePdf();
    // ahead: a page drawn for the cache, skipped only when the document changes, never answered.
    void start(const PreviewPages::TPageRequest& request, bool ahead);
    void delivered(const PreviewPages::TRenderedPage& page, quint64 generation, bool ahead);

    PreviewPages::TPreviewSource m_source;
    QList<TStamp> m_stamps; // one per file of the source
    quint64 m_generation = 0;
    int m_pageCount = -1;
    QList<QSizeF> m_pageSizes;
    quint64 m_nextSerial = 0;
    quint64 m_pending = 0;
    QSet<int> m_prefetching;
    QCache<TPageKey, QImage> m_cache;
    std::shared_ptr<TLink> m_link;
    std::shared_ptr<PreviewPages::TOpenPdf> m_pdf;
};
