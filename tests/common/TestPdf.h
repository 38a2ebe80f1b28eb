#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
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

// A PDF of count pages written directly, a few bytes a page, for documents far longer than QPdfWriter writes
// quickly and pages larger than it writes: every page a sheet of size points (A4 unless told) with the same
// black square at its bottom left, all of them in one flat page list (as a careless or hostile writer makes
// it, the slowest kind to look up).
inline QByteArray MakeLongTestPdf(int count, QSizeF size = {595, 842})
{
    QByteArray pdf("%PDF-1.4\n");
    QList<qsizetype> offsets;
    const auto object = [&](const QByteArray& body) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    kids.reserve(qsizetype(count) * 10);
    for (int page = 0; page < count; ++page)
        kids += QByteArray::number(4 + page) + " 0 R ";
    object("<< /Type /Pages /MediaBox [0 0 " + QByteArray::number(size.width(), 'f', 0) + ' ' +
           QByteArray::number(size.height(), 'f', 0) + "] /Count " + QByteArray::number(count) + " /Kids [" + kids +
           "] >>");
    const QByteArray content("0 0 0 rg 50 50 100 100 re f");
    object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    for (int page = 0; page < count; ++page)
        object("<< /Type /Page /Parent 2 0 R /Contents 3 0 R >>");
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A small PNG picture of one colour, for pages that show images.
inline QByteArray MakeTestPng(const QColor& colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
