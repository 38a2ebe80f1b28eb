#pragma once

#include "FormDrawing.h"
#include "forms/FieldNames.h"

#include <QStringList>

#include <functional>
#include <vector>

// What the form drawing files share: the printed words, the canvas a page is drawn on, the frame and grid every
// form is built from, and the forms themselves for FormDrawing's entry points. Internal to the generator.
namespace SampleGen::detail {

// The printed words of the forms in one language.
struct TTexts
{
    QString event, date, venue, round, quarterfinal, semifinal, final, winner, champion;
    QString winnersBracket, losersBracket, grandFinal, loserOf, winnerOf, winnerOfPage, toPage, section;
    QString number, name, points, score, rank, schedule, player, team, umpire, court, start, end, result;
    QString signature, timeouts, thrown, toGo, group, page, games, tiebreak, set, game, leg, total;
};

// "CS" gives the Czech words, any other code the English ones.
TTexts textsOf(const QString& lang);

// Collects shapes for one page with the look's defaults.
class TCanvas final
{
public:
    TCanvas(const TLook& look, double unit);

    void line(QPointF a, QPointF b, double width, QColor color = {});
    void rect(const QRectF& r, double width, QColor stroke = {}, QColor fill = {});
    void ellipse(const QRectF& r, double width, QColor stroke, QColor fill = {});
    void polygon(const QPolygonF& points, double width, QColor stroke, QColor fill = {});
    void text(const QRectF& box, const QString& t, double size, int align = 0, bool bold = false, QColor color = {});
    // A fillable box over a line drawn for writing in; the caption loses a trailing colon.
    void field(const QRectF& box, const QString& name, const QString& caption = {}, double fontSize = 0,
               bool opaque = false);

    const TLook& look() const { return m_look; }

    TPage page;
    const double u; // one "design millimetre" on A4, scaled to the paper's short side

private:
    const TLook& m_look;
};

// A sport pictogram in the square r ("trophy", "tennis", "darts", ...); any other sport gets a ball.
void pictogram(TCanvas& c, const QString& sport, const QRectF& r, QColor ink, QColor accent);

// The frame every page shares: title band, event fields, footer. Returns the area left for the form.
QRectF frame(TCanvas& c, const QSizeF& page, const QString& title, const QString& subtitle, const QString& sport,
             const TTexts& tx, int pageNo, int pages);

// A grid of cells: column widths in mm, the header row texts, and the number of body rows.
void table(TCanvas& c, const QRectF& r, const std::vector<double>& widths, const QStringList& header, int rows,
           const std::function<QString(int, int)>& cellText = {}, const std::function<bool(int, int)>& shaded = {});

// The forms: each appends its pages for paper of the given size, whose design millimetre (TCanvas::u) is u.
void singleElimination(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                       const TLook& look, QSizeF size, double u);
void doubleElimination(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                       const TLook& look, QSizeF size, double u);
void roundRobin(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                const TLook& look, QSizeF size, double u);
void groupStage(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                const TLook& look, QSizeF size, double u);
void tennisSheet(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                 const TLook& look, QSizeF size, double u);
void runningScore(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                  const TLook& look, QSizeF size, double u);
void dartsSheet(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                const TLook& look, QSizeF size, double u);

} // namespace SampleGen::detail
