#pragma once

#include "check/CheckFinding.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace CatalogueCheck {

// The template folder of one catalogue entry: template id in one style and theme.
struct TEntryFolder
{
    QString style;
    QString theme;
    QString id;
    QString fileBase;     // the entry's FileBase as the load composes it, with backslashes
    int themeFolder = -1; // an open descriptor of the theme folder that holds it, or -1: found by its path
};

struct TEntryOutcome
{
    bool unreadable = false;        // the template folder or its thumbnail folder could not be read whole
    int count = 0;                  // the variants the load finds (CheckAvailability's count); 0 means no entry
    QString folder;                 // the template folder below the data folder, ending with '/'
    std::vector<TFinding> findings; // sorted
};

// What the checks of many entries on one thread share. Which thumbnail the detail panel shows for each paper
// and orientation depends only on the names after the base name, and a catalogue repeats a few such patterns
// (and so a few finding texts) over all its entries: each is worked out once. Not for sharing between threads.
class TEntryCheckCache final
{
public:
    struct TLayout;
    TEntryCheckCache();
    ~TEntryCheckCache();
    TEntryCheckCache(const TEntryCheckCache&) = delete;
    TEntryCheckCache& operator=(const TEntryCheckCache&) = delete;

    // tails: what follows the base name in the thumbnail names that begin with it, sorted.
    const TLayout& layoutOf(const std::vector<std::string_view>& tails);
    // The text that key stands for, made by make the first time.
    const QString& text(const std::string& key, const std::function<QString()>& make);

private:
    std::unordered_map<std::string, std::unique_ptr<TLayout>> m_layouts;
    std::unordered_map<std::string, QString> m_texts;
    std::string m_key;
};

struct TEntryContext
{
    QString dataDir;  // ends with '/'
    QString shownDir; // the data folder as the findings name it, ends with '/'
    QString lang;     // the data folder's language code
};

// Looks at the files of an entry's template folder and of its thumbnail folder: names that no catalogue
// entry can reach and why, page series with gaps or mixed numbering, missing or undecodable thumbnails and
// thumbnail series that do not match the file series. Shares nothing but the cache with other calls.
TEntryOutcome CheckEntryFolder(const TEntryContext& context, const TEntryFolder& entry, TEntryCheckCache& cache);

} // namespace CatalogueCheck
