#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The content of the sample catalogue shipped in the portable folder: which kinds, groups and templates exist in
// each language, how each template is drawn and which of its variants are deliberately left out. The generator
// writes exactly this; the tests compare the loaded catalogue against it.
namespace SampleGen {

enum class TFormKind {
    SingleElimination, // entrants: 4..64, sections of 16 entrants per page
    DoubleElimination, // entrants: 8 or 16
    RoundRobin,        // entrants: 3..10
    TennisSheet,       // entrants: sets to play
    RunningScore,      // entrants: sets; points: points per set
    DartsSheet,        // entrants: legs
    GroupStage,        // entrants: groups of four, four groups per page
};

struct TSampleTemplate
{
    QString id; // also the folder name: letters, digits, '-' and '_' only
    QString name;
    QString text; // follows name directly when shown, so it starts with its own punctuation
    TFormKind form = TFormKind::SingleElimination;
    int entrants = 0;
    int points = 0;
    QString sport;              // pictogram key: "trophy", "ball", "tennis", "volleyball", "tabletennis", "darts", ...
    QStringList missingCombos;  // "style/theme" pairs that get no folder
    QList<int> missingPapers;   // paper indices 0..4 without files (both orientations)
    bool office = false;        // ODT and ODG for A4, ODP for the screen
    bool twoDigitPages = false; // page series numbered #01, #02, ...
    bool genericThumbsOnly = false;
};

struct TSampleSubGroup
{
    QString name;
    std::vector<TSampleTemplate> templates;
};

struct TSampleGroup
{
    QString name;
    std::vector<TSampleSubGroup> subGroups;
};

struct TSampleKind
{
    QString name; // the key the quick buttons look for; the same in every language
    QString label;
    std::vector<TSampleGroup> groups;
};

struct TSampleIdName
{
    QString id;
    QString name;
};

struct TSampleCatalogue
{
    QString lang;
    std::vector<TSampleIdName> styles;
    std::vector<TSampleIdName> themes;
    std::vector<TSampleKind> kinds;
};

QStringList Languages();
TSampleCatalogue SampleCatalogue(const QString& lang);

// Every template of the catalogue in file order.
std::vector<const TSampleTemplate*> AllTemplates(const TSampleCatalogue& catalogue);

int PageCount(const TSampleTemplate& tmpl);
bool HasCombo(const TSampleTemplate& tmpl, const QString& styleId, const QString& themeId);
bool HasPaper(const TSampleTemplate& tmpl, int paper);

// Thumbnails: the page scaled to fit this box, centred, so every thumbnail of an orientation has one size.
inline constexpr int ThumbLong = 150;
inline constexpr int ThumbShort = 106;

} // namespace SampleGen
