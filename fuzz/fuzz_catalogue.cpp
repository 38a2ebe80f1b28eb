// The catalogue loader over hostile XML. The input is templates.xml, optionally followed by styles.xml and
// themes.xml, each part after a 0x01 byte; a part that is not there keeps the fixture's own file. The data
// folder holds template folders for the fixture's ids, so a load that gets through the XML also scans
// folders and builds items.
#include "FuzzInput.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLoader.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace {

// Written when the input has no second part, so templates that parse still find the two style ids
// the fixture folders use.
const QByteArray DefaultStyles = R"(<?xml version="1.0" encoding="UTF-8"?>
<styles><style id="classic">Classic</style><style id="modern">Modern</style></styles>)";
// Written when the input has fewer than three parts; its ids are the theme folder names the
// fixture creates.
const QByteArray DefaultThemes = R"(<?xml version="1.0" encoding="UTF-8"?>
<themes><theme id="navy">Navy blue</theme><theme id="mono">Black and white</theme></themes>)";

// Created once in LLVMFuzzerInitialize and kept for the whole run, so every input reuses the same
// folders.
std::unique_ptr<QTemporaryDir> Folder;
// Its last segment is the same EN that LoadCatalogueData gets as the language.
QString DataDir; // ends with '/'

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write fails as well, so no input reaches the loader with a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        FuzzInput::Fail("cannot write the fixture");
}

// Entries the sample catalogue has, with files and a thumbnail, in two of the four style/theme pairs.
void buildFixture()
{
    Folder = std::make_unique<QTemporaryDir>();
    if (!Folder->isValid())
        FuzzInput::Fail("no temporary folder");
    DataDir = Folder->path() + QStringLiteral("/EN/");
    struct TEntry
    {
        const char* style;
        const char* theme;
        const char* id;
    };
    const TEntry entries[] = {{"classic", "navy", "se04"}, {"classic", "navy", "rr03"}, {"modern", "mono", "se04"}};
    for (const TEntry& entry : entries) {
        const QString style = QString::fromLatin1(entry.style);
        const QString theme = QString::fromLatin1(entry.theme);
        const QString id = QString::fromLatin1(entry.id);
        // For classic, navy, se04 the folder is DataDir + "classic/navy/se04/" and the base is
        // "se04-EN-classic-navy", giving files such as se04-EN-classic-navy-A4.pdf.
        const QString folder = DataDir + style + u'/' + theme + u'/' + id + u'/';
        const QString base = id + QStringLiteral("-EN-") + style + u'-' + theme;
        // Making the _thumbs folder also makes the entry folder and its parents in one call.
        if (!QDir().mkpath(folder + QStringLiteral("_thumbs")))
            FuzzInput::Fail("cannot create the fixture folders");
        for (const char* suffix : {"-A4.pdf", "-Letter.pdf", "-A4-L#1.eps", ".svg", ".odt"})
            writeFile(folder + base + QString::fromLatin1(suffix), "x");
        writeFile(folder + QStringLiteral("_thumbs/") + base + QStringLiteral("-A4.gif"), "GIF89a");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    buildFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = FuzzInput::SplitParts(data, size);
    // Every input rewrites all three files, so nothing from the previous input is left behind.
    writeFile(DataDir + QStringLiteral("templates.xml"), parts.at(0));
    writeFile(DataDir + QStringLiteral("styles.xml"), parts.size() > 1 ? parts.at(1) : DefaultStyles);
    writeFile(DataDir + QStringLiteral("themes.xml"), parts.size() > 2 ? parts.at(2) : DefaultThemes);

    TCatalogue catalogue;
    // lastDone starts at 0, so the first progress call must report 1; lastTotal at -1 means no
    // call has come yet.
    int lastDone = 0;
    int lastTotal = -1;
    TLoadHooks hooks;
    hooks.progress = [&](const QString&, int done, int total) {
        FuzzInput::Check(done == lastDone + 1, "progress counts up by one");
        FuzzInput::Check(lastTotal < 0 || total == lastTotal, "progress total stays the same");
        FuzzInput::Check(done <= total, "progress beyond its total");
        lastDone = done;
        lastTotal = total;
    };
    bool favouritesLoaded = false;
    // The flag records whether the loader reached the favourites step, which the check below ties
    // to a load without error.
    hooks.loadFavourites = [&](TCatalogue&) { favouritesLoaded = true; };

    const TLoadResult result = LoadCatalogueData(catalogue, DataDir, QStringLiteral("EN"), hooks);
    FuzzInput::Check(result.ok == result.error.isEmpty(), "an error text exactly when the load failed");
    FuzzInput::Check(favouritesLoaded == result.ok, "favourites marked exactly after a load without error");
    FuzzInput::Check(result.stop.line == 0 || (!result.ok && result.stop.file.startsWith(DataDir) &&
                                               result.stop.column > 0 && result.error.contains(result.stop.file)),
                     "a stop at a place names the file and the place");
    // Skipped when progress was never reported, since lastTotal then stays at -1.
    if (result.ok && lastTotal >= 0)
        FuzzInput::Check(lastDone == lastTotal, "a load without error reaches its progress total");
    // The check runs even after a failed load, over whatever items the catalogue holds.
    for (const auto& item : catalogue.Items)
        FuzzInput::Check(IsSafePathSegment(item->ID), "an item id that could leave the data folder");
    return 0;
}
