/*
 * Maps a style and theme to a look, a paper index to a page size in millimetres, and a sport to a
 * pictogram page of its own. DrawForm turns a template into pages by calling the builder for its
 * form kind with the words of its language and a unit scaled to the paper.
 */
#include "FormDrawing.h"
#include "FormCanvas.h"

#include <algorithm>
#include <array>

namespace SampleGen {

using namespace detail;

TLook LookOf(const QString& styleId, const QString& themeId)
{
    TLook k;
    // Only the style id "classic" gives the serif fonts, the heavier rules and the title between
    // rules. Every other id gives the sans-serif fonts, thinner rules and a filled title band.
    const bool classic = styleId == QLatin1String("classic");
    k.fontFamily = classic ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans");
    k.psFont = classic ? QStringLiteral("Times-Roman") : QStringLiteral("Helvetica");
    k.psBoldFont = classic ? QStringLiteral("Times-Bold") : QStringLiteral("Helvetica-Bold");
    k.frameLine = classic ? 0.8 : 0.5;
    k.line = classic ? 0.45 : 0.3;
    k.thinLine = classic ? 0.25 : 0.15;
    k.banner = !classic;
    k.ink = QColor(0x1A, 0x1A, 0x1A);
    // Only "field" and "mono" are matched; any other theme id gets the palette of the last branch.
    if (themeId == QLatin1String("field")) {
        k.primary = QColor(0x1E, 0x56, 0x31);
        k.accent = QColor(0x6A, 0xA8, 0x4F);
        k.light = QColor(0xE6, 0xF2, 0xE0);
    } else if (themeId == QLatin1String("mono")) {
        k.primary = QColor(0x00, 0x00, 0x00);
        k.accent = QColor(0x80, 0x80, 0x80);
        k.light = QColor(0xEE, 0xEE, 0xEE);
    } else {
        k.primary = QColor(0x15, 0x1D, 0x3D);
        k.accent = QColor(0x4E, 0x65, 0x87);
        k.light = QColor(0xE2, 0xE7, 0xF0);
    }
    return k;
}

QSizeF PaperSize(int paper, bool landscape)
{
    static const std::array<QSizeF, 6> sizes{QSizeF(297, 420),     QSizeF(210, 297),     QSizeF(148, 210),
                                             QSizeF(215.9, 279.4), QSizeF(215.9, 355.6), QSizeF(254, 142.875)};
    // A paper index below 0 gives the first size and one above 5 the screen size. The screen size
    // is returned unrotated whatever landscape says.
    QSizeF s = sizes[size_t(std::clamp(paper, 0, 5))];
    if (paper == 5) {
        return s;
    }
    return landscape ? s.transposed() : s;
}

TPage PictogramPage(const QString& sport, const QRectF& box, QColor ink, QColor accent)
{
    // The look only supplies canvas defaults here: the pictogram is drawn with the ink and accent
    // passed in, and at unit 1 the box is taken in plain millimetres.
    const TLook look = LookOf(QStringLiteral("modern"), QStringLiteral("navy"));
    TCanvas c(look, 1);
    pictogram(c, sport, box, ink, accent);
    return c.page;
}

std::vector<TPage> DrawForm(const TSampleTemplate& tmpl, const QString& lang, const TLook& look, QSizeF pageMm)
{
    const TTexts tx = textsOf(lang);
    // The unit is the paper's short side over A4's 210 mm. That gives u = 1 on A4, about 1.414 on
    // A3, about 0.705 on A5 and about 0.680 on the 142.875 mm high screen.
    const double u = std::min(pageMm.width(), pageMm.height()) / 210.0;
    // The title is the template's name and text run together, with no separator added.
    const QString title = tmpl.name + tmpl.text;
    std::vector<TPage> pages;
    switch (tmpl.form) {
    case TFormKind::SingleElimination:
        singleElimination(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::DoubleElimination:
        doubleElimination(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::RoundRobin:
        roundRobin(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::TennisSheet:
        tennisSheet(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::RunningScore:
        runningScore(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::DartsSheet:
        dartsSheet(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::GroupStage:
        groupStage(pages, tmpl, title, tx, look, pageMm, u);
        break;
    }
    return pages;
}

} // namespace SampleGen
