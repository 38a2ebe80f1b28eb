#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>

// A PDF made by Qt's own writer for tests that read PDF pages (link Qt6::Gui): one page per size, in points,
// each a white sheet with a black square whose side grows with the page number, so pages tell apart.
inline QByteArray MakeTestPdf(const QList<QSizeF>& pageSizes)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageMargins({});
    QPainter painter;
    for (qsizetype page = 0; page < pageSizes.size(); ++page) {
        writer.setPageSize(QPageSize(pageSizes.at(page), QPageSize::Point, {}, QPageSize::ExactMatch));
        if (page == 0)
            painter.begin(&writer);
        else
            writer.newPage();
        painter.fillRect(QRectF(20, 20, 40.0 * (page + 1), 40.0 * (page + 1)), Qt::black);
    }
    painter.end();
    return bytes;
}
