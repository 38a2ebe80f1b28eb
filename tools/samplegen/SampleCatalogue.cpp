/*
 * Builds the catalogue of sample templates in English or Czech and answers questions about each
 * template. SampleCatalogue nests templates in subgroups, groups and kinds, translating every
 * label through TBilingual. For each template it records the style/theme combinations and the
 * paper indices it does not come in, and a final pass merges a second table of missing
 * combinations into the templates by id. AllTemplates flattens the result, PageCount derives a
 * template's pages from its form and entrants, and HasCombo and HasPaper test the two missing
 * lists.
 */
#include "SampleCatalogue.h"

namespace SampleGen {

namespace {

// Picks between an English and a Czech string; czech is set from the language code once per
// catalogue.
struct TBilingual
{
    bool czech;
    QString operator()(const QString& en, const QString& cs) const { return czech ? cs : en; }
};

// Fills only the six fields that every template gets. Flags such as office and points, and the
// missing lists, are set by the caller afterwards through back() or an index.
TSampleTemplate make(const QString& id, TFormKind form, int entrants, const QString& sport, const QString& name,
                     const QString& text)
{
    TSampleTemplate t;
    t.id = id;
    t.form = form;
    t.entrants = entrants;
    t.sport = sport;
    t.name = name;
    t.text = text;
    return t;
}

} // namespace

// Lists the language codes the catalogue knows. SampleCatalogue tests only for CS, so any other
// code builds the English catalogue.
QStringList Languages()
{
    return {QStringLiteral("EN"), QStringLiteral("CS")};
}

TSampleCatalogue SampleCatalogue(const QString& lang)
{
    const TBilingual tr{lang == QLatin1String("CS")};
    TSampleCatalogue c;
    c.lang = lang;
    c.styles = {{QStringLiteral("classic"), tr(QStringLiteral("Classic"), QStringLiteral("Klasický"))},
                {QStringLiteral("modern"), tr(QStringLiteral("Modern"), QStringLiteral("Moderní"))}};
    c.themes = {{QStringLiteral("navy"), tr(QStringLiteral("Navy blue"), QStringLiteral("Námořnická modř"))},
                {QStringLiteral("field"), tr(QStringLiteral("Field green"), QStringLiteral("Zelený trávník"))},
                {QStringLiteral("mono"), tr(QStringLiteral("Black and white"), QStringLiteral("Černobílý"))}};

    // Czech uses a different plural for small counts: 4 gives ", 4 účastníci" and 8 gives ", 8
    // účastníků", while English uses one form for all counts.
    const auto entrants = [&](int n) {
        return tr(QStringLiteral(", %1 entrants"),
                  n < 5 ? QStringLiteral(", %1 účastníci") : QStringLiteral(", %1 účastníků"))
            .arg(n);
    };
    const QString singleName = tr(QStringLiteral("Single elimination bracket"), QStringLiteral("Vyřazovací pavouk"));
    const QString doubleName = tr(QStringLiteral("Double elimination bracket"), QStringLiteral("Pavouk s opravami"));
    const QString rrName = tr(QStringLiteral("Round-robin table"), QStringLiteral("Tabulka každý s každým"));

    // Brackets
    TSampleKind bracket{
        QStringLiteral("Bracket"), tr(QStringLiteral("Tournament brackets"), QStringLiteral("Turnajové pavouky")), {}};
    {
        TSampleGroup single{tr(QStringLiteral("Single elimination"), QStringLiteral("Vyřazovací systém")), {}};
        TSampleSubGroup small{tr(QStringLiteral("Small tournaments"), QStringLiteral("Malé turnaje")), {}};
        // The changes below go through back() on the template just pushed, so each must follow its
        // own push_back and come before the subgroup is copied into its group.
        small.templates.push_back(make(QStringLiteral("se04"), TFormKind::SingleElimination, 4,
                                       QStringLiteral("trophy"), singleName, entrants(4)));
        // Combinations are written as style/theme, the same form HasCombo builds from its two ids.
        small.templates.back().missingCombos = {QStringLiteral("modern/mono")};
        small.templates.back().genericThumbsOnly = true;
        small.templates.push_back(make(QStringLiteral("se08"), TFormKind::SingleElimination, 8,
                                       QStringLiteral("trophy"), singleName, entrants(8)));
        small.templates.back().office = true;
        small.templates.push_back(make(QStringLiteral("se16"), TFormKind::SingleElimination, 16,
                                       QStringLiteral("trophy"), singleName, entrants(16)));
        small.templates.back().office = true;
        small.templates.back().missingPapers = {2};
        TSampleSubGroup large{tr(QStringLiteral("Large tournaments"), QStringLiteral("Velké turnaje")), {}};
        large.templates.push_back(make(QStringLiteral("se32"), TFormKind::SingleElimination, 32,
                                       QStringLiteral("trophy"), singleName, entrants(32)));
        large.templates.back().missingPapers = {2};
        large.templates.back().missingCombos = {QStringLiteral("modern/field")};
        large.templates.push_back(make(QStringLiteral("se64"), TFormKind::SingleElimination, 64,
                                       QStringLiteral("trophy"), singleName, entrants(64)));
        large.templates.back().missingPapers = {2, 4};
        large.templates.back().missingCombos = {QStringLiteral("modern/navy"), QStringLiteral("modern/field"),
                                                QStringLiteral("modern/mono")};
        large.templates.back().twoDigitPages = true;
        // The subgroups are copied in here, so a change to small or large after this line would
        // not reach the catalogue.
        single.subGroups = {small, large};
        TSampleGroup dbl{tr(QStringLiteral("Double elimination"), QStringLiteral("Dvojitá eliminace")), {}};
        TSampleSubGroup losers{tr(QStringLiteral("With losers' bracket"), QStringLiteral("S pavoukem poražených")), {}};
        losers.templates.push_back(make(QStringLiteral("de08"), TFormKind::DoubleElimination, 8,
                                        QStringLiteral("trophy"), doubleName, entrants(8)));
        losers.templates.back().office = true;
        losers.templates.push_back(make(QStringLiteral("de16"), TFormKind::DoubleElimination, 16,
                                        QStringLiteral("trophy"), doubleName, entrants(16)));
        losers.templates.back().missingCombos = {QStringLiteral("classic/field")};
        losers.templates.back().missingPapers = {2};
        dbl.subGroups = {losers};
        bracket.groups = {single, dbl};
    }

    // Round robin
    TSampleKind rr{QStringLiteral("Round-robin"), tr(QString(), QStringLiteral("Každý s každým")), {}};
    {
        TSampleGroup tables{tr(QStringLiteral("Cross tables"), QStringLiteral("Křížové tabulky")), {}};
        TSampleSubGroup small{tr(QStringLiteral("With match schedule"), QStringLiteral("S rozpisem zápasů")), {}};
        // The loop pushes rr03, rr04, rr05 and rr06 in that order, and the indexed changes below
        // rely on it: [0] is rr03, [1] is rr04 and [3] is rr06.
        for (int n : {3, 4, 5, 6}) {
            small.templates.push_back(make(QStringLiteral("rr%1").arg(n, 2, 10, QLatin1Char('0')),
                                           TFormKind::RoundRobin, n, QStringLiteral("ball"), rrName, entrants(n)));
        }
        small.templates[1].office = true;
        small.templates[3].office = true;
        small.templates[0].missingCombos = {QStringLiteral("classic/mono")};
        TSampleSubGroup large{tr(QStringLiteral("Standings only"), QStringLiteral("Jen tabulka")), {}};
        for (int n : {8, 10}) {
            large.templates.push_back(make(QStringLiteral("rr%1").arg(n, 2, 10, QLatin1Char('0')),
                                           TFormKind::RoundRobin, n, QStringLiteral("ball"), rrName, entrants(n)));
        }
        // Index 1 is rr10, the second of the two pushed above.
        large.templates[1].missingPapers = {2};
        large.templates[1].missingCombos = {QStringLiteral("modern/field"), QStringLiteral("classic/field")};
        large.templates[1].genericThumbsOnly = true;
        tables.subGroups = {small, large};
        rr.groups = {tables};
    }

    // Set and score sheets
    TSampleKind set{QStringLiteral("Set"), tr(QStringLiteral("Score sheets"), QStringLiteral("Zápisy setů")), {}};
    {
        TSampleGroup racket{tr(QStringLiteral("Racket sports"), QStringLiteral("Raketové sporty")), {}};
        TSampleSubGroup tennis{tr(QStringLiteral("Tennis"), QStringLiteral("Tenis")), {}};
        tennis.templates.push_back(
            make(QStringLiteral("tennis3"), TFormKind::TennisSheet, 3, QStringLiteral("tennis"),
                 tr(QStringLiteral("Tennis score sheet"), QStringLiteral("Tenisový zápis")),
                 tr(QStringLiteral(", best of three sets"), QStringLiteral(", na dva vítězné sety"))));
        tennis.templates.back().office = true;
        tennis.templates.push_back(
            make(QStringLiteral("tennis5"), TFormKind::TennisSheet, 5, QStringLiteral("tennis"),
                 tr(QStringLiteral("Tennis score sheet"), QStringLiteral("Tenisový zápis")),
                 tr(QStringLiteral(", best of five sets"), QStringLiteral(", na tři vítězné sety"))));
        tennis.templates.back().missingCombos = {QStringLiteral("modern/field")};
        TSampleSubGroup tt{tr(QStringLiteral("Table tennis"), QStringLiteral("Stolní tenis")), {}};
        tt.templates.push_back(
            make(QStringLiteral("tabletennis"), TFormKind::RunningScore, 7, QStringLiteral("tabletennis"),
                 tr(QStringLiteral("Table tennis match sheet"), QStringLiteral("Zápis utkání ve stolním tenisu")),
                 tr(QStringLiteral(", up to seven games"), QStringLiteral(", až sedm sad"))));
        // points is set only on the running-score sheets: 11 here, 21 for badminton and 25 for
        // volleyball.
        tt.templates.back().points = 11;
        TSampleSubGroup badminton{tr(QStringLiteral("Badminton"), QStringLiteral("Badminton")), {}};
        badminton.templates.push_back(
            make(QStringLiteral("badminton"), TFormKind::RunningScore, 3, QStringLiteral("badminton"),
                 tr(QStringLiteral("Badminton score sheet"), QStringLiteral("Zápis badmintonového utkání")),
                 tr(QStringLiteral(", three games to 21"), QStringLiteral(", tři sety do 21"))));
        badminton.templates.back().points = 21;
        badminton.templates.back().missingPapers = {4};
        racket.subGroups = {tennis, tt, badminton};

        TSampleGroup team{tr(QStringLiteral("Team sports"), QStringLiteral("Týmové sporty")), {}};
        TSampleSubGroup volley{tr(QStringLiteral("Volleyball"), QStringLiteral("Volejbal")), {}};
        volley.templates.push_back(
            make(QStringLiteral("volleyball"), TFormKind::RunningScore, 5, QStringLiteral("volleyball"),
                 tr(QStringLiteral("Volleyball score sheet"), QStringLiteral("Volejbalový zápis")),
                 tr(QStringLiteral(", five sets with running score"), QStringLiteral(", pět setů s průběžným skóre"))));
        volley.templates.back().points = 25;
        volley.templates.back().office = true;
        team.subGroups = {volley};

        TSampleGroup target{tr(QStringLiteral("Target sports"), QStringLiteral("Terčové sporty")), {}};
        TSampleSubGroup darts{tr(QStringLiteral("Darts"), QStringLiteral("Šipky")), {}};
        darts.templates.push_back(
            make(QStringLiteral("darts501"), TFormKind::DartsSheet, 5, QStringLiteral("darts"),
                 tr(QStringLiteral("Darts 501 score sheet"), QStringLiteral("Zápis šipek 501")),
                 tr(QStringLiteral(", best of five legs"), QStringLiteral(", na tři vítězné legy"))));
        darts.templates.back().office = true;
        // Darts lacks papers 0 and 4, and PageCount gives it 2 pages whatever its entrants.
        darts.templates.back().missingPapers = {0, 4};
        darts.templates.back().twoDigitPages = true;
        target.subGroups = {darts};
        set.groups = {racket, team, target};
    }

    // Group stage
    TSampleKind groups{QStringLiteral("Group stage"), tr(QString(), QStringLiteral("Skupinová fáze")), {}};
    {
        TSampleGroup sheets{tr(QStringLiteral("Group sheets"), QStringLiteral("Listy skupin")), {}};
        TSampleSubGroup four{tr(QStringLiteral("Groups of four"), QStringLiteral("Čtyřčlenné skupiny")), {}};
        const QString gsName = tr(QStringLiteral("Group stage sheet"), QStringLiteral("Přehled skupin"));
        // entrants is 4 for groups A to D and 8 for groups A to H, so PageCount's (entrants + 3) /
        // 4 gives 1 page and 2 pages.
        four.templates.push_back(make(QStringLiteral("groups4"), TFormKind::GroupStage, 4, QStringLiteral("ball"),
                                      gsName,
                                      tr(QStringLiteral(", groups A to D"), QStringLiteral(", skupiny A až D"))));
        four.templates.back().office = true;
        four.templates.push_back(make(QStringLiteral("groups8"), TFormKind::GroupStage, 8, QStringLiteral("ball"),
                                      gsName,
                                      tr(QStringLiteral(", groups A to H"), QStringLiteral(", skupiny A až H"))));
        four.templates.back().missingCombos = {QStringLiteral("classic/navy")};
        sheets.subGroups = {four};
        groups.groups = {sheets};
    }

    // Not every template comes in every look: these combinations have no folder, which the style and theme
    // filters show.
    const std::vector<std::pair<QString, QStringList>> alsoMissing{
        {QStringLiteral("se08"), {QStringLiteral("modern/mono")}},
        {QStringLiteral("se16"), {QStringLiteral("classic/field"), QStringLiteral("modern/mono")}},
        {QStringLiteral("de08"), {QStringLiteral("classic/mono")}},
        {QStringLiteral("rr05"), {QStringLiteral("modern/navy"), QStringLiteral("classic/field")}},
        {QStringLiteral("rr06"), {QStringLiteral("classic/mono")}},
        {QStringLiteral("rr08"), {QStringLiteral("modern/mono"), QStringLiteral("classic/field")}},
        {QStringLiteral("tennis3"), {QStringLiteral("classic/mono")}},
        {QStringLiteral("tabletennis"), {QStringLiteral("modern/mono"), QStringLiteral("classic/field")}},
        {QStringLiteral("badminton"), {QStringLiteral("classic/mono"), QStringLiteral("modern/field")}},
        {QStringLiteral("volleyball"), {QStringLiteral("modern/mono"), QStringLiteral("classic/field")}},
        {QStringLiteral("darts501"), {QStringLiteral("classic/mono"), QStringLiteral("modern/field")}},
        {QStringLiteral("groups4"), {QStringLiteral("modern/mono")}},
    };
    // Each template is checked against every entry, and matching combinations are appended to any
    // set above; for example, se16 gains classic/field and modern/mono. An id with no template is
    // passed over. This pass must run before the kinds are copied into the catalogue below.
    for (TSampleKind* kind : {&bracket, &rr, &set, &groups}) {
        for (auto& group : kind->groups) {
            for (auto& sub : group.subGroups) {
                for (auto& t : sub.templates) {
                    for (const auto& [id, combos] : alsoMissing) {
                        if (id == t.id) {
                            t.missingCombos += combos;
                        }
                    }
                }
            }
        }
    }

    // Kinds appear in the catalogue in this order: brackets, round robin, score sheets, group
    // stage.
    c.kinds = {bracket, rr, set, groups};
    return c;
}

// Returns pointers into the catalogue in its own order, kind by kind down to each template. They
// stay valid only while the catalogue lives and its lists are left unchanged.
std::vector<const TSampleTemplate*> AllTemplates(const TSampleCatalogue& catalogue)
{
    std::vector<const TSampleTemplate*> result;
    for (const auto& kind : catalogue.kinds) {
        for (const auto& group : kind.groups) {
            for (const auto& sub : group.subGroups) {
                for (const auto& t : sub.templates) {
                    result.push_back(&t);
                }
            }
        }
    }
    return result;
}

int PageCount(const TSampleTemplate& tmpl)
{
    switch (tmpl.form) {
    case TFormKind::SingleElimination:
        // Sixteen entrants fit a page; larger draws get one page per section plus a page for the finals.
        return tmpl.entrants <= 16 ? 1 : tmpl.entrants / 16 + 1;
    case TFormKind::DoubleElimination:
        // Eight entrants or fewer fit on one page; any larger draw takes two.
        return tmpl.entrants <= 8 ? 1 : 2;
    case TFormKind::DartsSheet:
        return 2;
    case TFormKind::GroupStage:
        // Gives one page per four entrants, rounded up: 4 gives 1, 5 gives 2 and 8 gives 2.
        return (tmpl.entrants + 3) / 4;
    case TFormKind::RoundRobin:
    case TFormKind::TennisSheet:
    case TFormKind::RunningScore:
        return 1;
    }
    // Reached only for a form value outside the cases above.
    return 1;
}

bool HasCombo(const TSampleTemplate& tmpl, const QString& styleId, const QString& themeId)
{
    // The key is style/theme, so classic and mono give classic/mono. A combination counts as
    // present unless it is listed.
    return !tmpl.missingCombos.contains(styleId + QLatin1Char('/') + themeId);
}

bool HasPaper(const TSampleTemplate& tmpl, int paper)
{
    // A paper index counts as present unless it is listed, so se64 has every paper but 2 and 4.
    return !tmpl.missingPapers.contains(paper);
}

} // namespace SampleGen
