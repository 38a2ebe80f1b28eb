#pragma once

#include "catalogue/Catalogue.h"

#include <QString>

#include <functional>
#include <vector>

// Reads styles.xml, themes.xml and templates.xml of a data folder into a TCatalogue.
struct TLoadHooks
{
    // Called once per template element before its items are built (done counts from 1; total counts the
    // template elements with a usable id below named kinds, so done reaches total on a load without error).
    std::function<void(const QString& progressText, int done, int total)> progress;
    // Marks the stored favourites; called at the end of a load that ran without error.
    std::function<void(TCatalogue&)> loadFavourites;
    // Asked after each progress step; true abandons the load there (its window is closing, say): the result
    // is then not ok and says cancelled, the items of the element just announced are not made, and the
    // favourites are not marked.
    std::function<bool()> cancelled;
    // The straightforward availability check with one existence test per probed name; benchmarks only.
    bool probeAvailability = false;
    // The template folders are looked at one after another when the loop needs them, instead of ahead on a
    // few threads (TListingPrefetch); for the benchmarks and the tests that compare the two.
    bool serialListing = false;
};

// Where in a catalogue file the load stopped: the file's full path, the place (both from 1) and the parser's
// reason (in the language of Qt's own texts).
struct TLoadStop
{
    QString file;
    qint32 line = 0; // 0: the load did not stop at a place in a file
    qint32 column = 0;
    QString reason;
};

struct TLoadResult
{
    bool ok = true;
    bool cancelled = false; // the cancelled hook stopped the load: nothing to show
    QString error;          // when !ok and !cancelled, the message with English words around it
    TLoadStop stop;         // set when the load stopped at a place in a catalogue file
};

// Clears catalogue and rebuilds it. Everything read before an error stays in the catalogue. A catalogue file
// that is missing, not a regular file, unreadable or has a document type declaration counts as missing,
// quietly. One that is not well-formed, or is refused for its size or its depth of nesting (XmlAccess), stops
// the load before anything of it is read, with the file and, but for the size, the place (result.stop).
// Comments, processing instructions and stray text between the elements are passed over. Template folders
// that could not be read are listed in catalogue.UnreadableFolders. Threads that list folders ahead end before
// it returns, whichever way the load ends, and never touch the catalogue.
TLoadResult LoadCatalogueData(TCatalogue& catalogue, const QString& dataDir, const QString& langCode,
                              const TLoadHooks& hooks = {});

// The English form of the message for a load that stopped at a place in a file; the window shows the
// translated one (msg_catalogue_error), whose placeholders are the same.
inline constexpr QStringView LoadStopFormat = u"The file %s cannot be loaded: line %d, column %d: %s";

// The message about a load that ended with an error: placeFormat (a file "%s", a line and a column "%d", a
// reason "%s", in this order) filled in when the load stopped at a place in a file, else result.error.
QString LoadErrorText(const TLoadResult& result, const QString& placeFormat);

// An id that could lead a path out of the data folder (separators, "." or "..", blank, NUL) counts as empty.
bool IsSafePathSegment(const QString& id);

namespace XmlAccess {
struct TXmlNode;
class TXmlDocument;
} // namespace XmlAccess

// How the load reads the catalogue files: the loader walks them with these, and so does a tool that must see
// a file exactly as the load does.
namespace CatalogueWalk {

// The catalogue files of a data folder, read in this order.
inline constexpr QStringView StylesFile = u"styles.xml";
inline constexpr QStringView ThemesFile = u"themes.xml";
inline constexpr QStringView TemplatesFile = u"templates.xml";

// Whether the load stops at a catalogue file that has no root, rather than taking it as missing: it is not
// well-formed, or it was refused for its size or its depth of nesting.
bool StopsLoad(const XmlAccess::TXmlDocument& document);

// Called with each node the walks pass over where elements belong: comments and processing instructions,
// which are legal there, and text or CDATA, which the load never shows.
using TPassedOver = std::function<void(const XmlAccess::TXmlNode& node)>;

// Calls visit with each child element of the root of styles.xml or themes.xml, its id, and its display name
// (the text content, read only when the id can name a folder); listed tells whether the load makes a line of
// it: id and display name are both usable.
void WalkIdNames(const XmlAccess::TXmlNode& root,
                 const std::function<void(const XmlAccess::TXmlNode& element, const QString& id, const QString& name,
                                          bool listed)>& visit,
                 const TPassedOver& passedOver = {});

enum class TTemplatesLevel { UnnamedKind, Kind, Group, SubGroup, Template };

// Calls visit with the elements of templates.xml the load reads, in document order: every depth-1 element (a
// kind; one without a "name" comes as UnnamedKind and its content is skipped) and, below the named kinds, the
// elements of depths 2 to 4. visit returns false to end the walk.
void WalkTemplates(const XmlAccess::TXmlNode& root,
                   const std::function<bool(TTemplatesLevel level, const XmlAccess::TXmlNode& element)>& visit,
                   const TPassedOver& passedOver = {});

struct TIdName
{
    QString id;
    QString name;
};

// The style (or theme) lines whose id can name a folder, split at the first "=": what the load combines, in
// list order. An id written with "=" in styles.xml is cut there.
std::vector<TIdName> FolderIdNames(const QStringList& lines);

} // namespace CatalogueWalk

// The About statistics: the format (str_stats, escapes already converted) filled in its argument order.
QString FormatStatsText(const QString& format, const QString& caption, const QString& released, const QString& version,
                        const TCatalogue& catalogue);
