/*
 * Holds the translation of one language code and applies it to live objects. SetLanguageCode finds
 * the code's base and update files, appends the base files' constants and properties unsorted, and
 * sorts each table once, keeping the last of equal keys. It then merges update files into the
 * sorted tables; messages stay in two parallel lists of originals and translations. m_sorted tells
 * whether the tables are sorted, which every binary search here needs. Translate walks the run of
 * property keys under a section prefix and sets each through PropertyAdapter, undoing a shortcut
 * that clashes.
 */
#include "localisation/LanguageManager.h"

#include "localisation/PropertyAdapter.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using LanguageFile::TEntry;

bool keyLess(const TEntry& a, const TEntry& b)
{
    return a.key < b.key;
}

// The keys are upper-cased on the way in, so an ordinal comparison is a comparison without regard to case,
// and every key beginning with a prefix lies in one run.
TLanguageManager::TTable::const_iterator lowerBound(const TLanguageManager::TTable& table, const QString& key)
{
    // Binary search for the first entry whose key is not below key; the table must already be
    // sorted by key.
    return std::lower_bound(table.cbegin(), table.cend(), key,
                            [](const TEntry& entry, const QString& wanted) { return entry.key < wanted; });
}

const QString* findValue(const TLanguageManager::TTable& table, const QString& key)
{
    const auto found = lowerBound(table, key);
    // The lower bound is a hit only when its key is equal; a larger key or the end means the key
    // is absent, and the returned pointer is valid only while the table is unchanged.
    return found != table.cend() && found->key == key ? &found->value : nullptr;
}

// Sorts appended entries once; of equal keys the last appended stays.
void sortUnique(TLanguageManager::TTable& table)
{
    // The stable sort keeps entries of one key in the order they were appended, so the last of
    // each run is the last appended: A=x, B, A=y sorts to A=x, A=y, B and keeps A=y and B.
    std::stable_sort(table.begin(), table.end(), keyLess);
    TLanguageManager::TTable unique;
    unique.reserve(table.size());
    for (qsizetype i = 0; i < table.size(); ++i) {
        // An entry is kept only when the next one has another key, so of each run of equal keys
        // only its last survives.
        if (i + 1 < table.size() && table[i + 1].key == table[i].key)
            continue;
        unique.append(std::move(table[i]));
    }
    table = std::move(unique);
}

// Merges the entries of an update file into the sorted table in one pass: an entry whose key is there
// replaces its value, any other is added. Of keys the file repeats the last counts, as if they had been
// put in one after the other; inserting them one by one instead moved the table's tail for every new key.
void mergeSorted(TLanguageManager::TTable& table, TLanguageManager::TTable&& entries)
{
    // The update entries are first sorted and stripped of repeated keys, so that the merge below
    // sees each key once and in order; table itself must already be sorted and unique.
    sortUnique(entries);
    TLanguageManager::TTable merged;
    merged.reserve(table.size() + entries.size());
    auto old = table.begin();
    for (TEntry& entry : entries) {
        // Old entries with smaller keys go first; an equal old key is skipped and the new entry
        // takes its place: table A, C merged with B, C' gives A, B, C'.
        while (old != table.end() && old->key < entry.key)
            merged.append(std::move(*old++));
        if (old != table.end() && old->key == entry.key)
            ++old;
        merged.append(std::move(entry));
    }
    // Old entries beyond the last update key follow unchanged.
    for (; old != table.end(); ++old)
        merged.append(std::move(*old));
    table = std::move(merged);
}

// Keys the window answers itself, whatever the actions: Space previews, Escape and Backspace go back, Return
// opens, Tab moves the focus, the arrows and page keys move in lists and pages. A shortcut on one of them
// would take it from every control.
const QKeySequence TakenKeys[] = {
    QKeySequence(Qt::Key_Space),    QKeySequence(Qt::Key_Escape),    QKeySequence(Qt::Key_Return),
    QKeySequence(Qt::Key_Enter),    QKeySequence(Qt::Key_Tab),       QKeySequence(Qt::SHIFT | Qt::Key_Backtab),
    QKeySequence(Qt::Key_Backtab),  QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Left),
    QKeySequence(Qt::Key_Right),    QKeySequence(Qt::Key_Up),        QKeySequence(Qt::Key_Down),
    QKeySequence(Qt::Key_Home),     QKeySequence(Qt::Key_End),       QKeySequence(Qt::Key_PageUp),
    QKeySequence(Qt::Key_PageDown),
};

// The shortcuts of an object: every one of an action's, else its "shortcut" property.
QList<QKeySequence> shortCutsOf(const QObject* object)
{
    // An action reports its whole shortcut list; any other object counts only when it has a
    // property named shortcut holding a non-empty QKeySequence.
    if (const auto* action = qobject_cast<const QAction*>(object))
        return action->shortcuts();
    const QVariant value = object->property("shortcut");
    if (value.metaType() == QMetaType::fromType<QKeySequence>() && !value.value<QKeySequence>().isEmpty())
        return {value.value<QKeySequence>()};
    return {};
}

void setShortCuts(QObject* object, const QList<QKeySequence>& keys)
{
    // A plain object takes only the first sequence; an empty list sets an empty sequence.
    if (auto* action = qobject_cast<QAction*>(object))
        action->setShortcuts(keys);
    else
        object->setProperty("shortcut", QVariant::fromValue(keys.value(0)));
}

// A sequence that equals another or begins it would leave one of the two unreachable.
bool sameKeys(const QKeySequence& a, const QKeySequence& b)
{
    // Checking both directions finds a prefix on either side: Ctrl+K clashes with the two-key
    // sequence Ctrl+K, Ctrl+C, whichever of the two is being set.
    return a.matches(b) != QKeySequence::NoMatch || b.matches(a) != QKeySequence::NoMatch;
}

QString objectName(const QObject* object)
{
    // Objects without a name are named by their class in the messages.
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

// Why key may not be the shortcut of object: a key the window answers itself, or the shortcut of another
// object below root. Empty when the key is free.
QString shortCutClash(const QObject* root, const QObject* object, const QKeySequence& key)
{
    // An empty sequence removes a shortcut and so takes no key from anyone.
    if (key.isEmpty())
        return {};
    const QString shown = key.toString(QKeySequence::PortableText);
    // The reserved keys are compared in both directions too, so a sequence beginning with Escape
    // is refused as well.
    for (const QKeySequence& taken : TakenKeys) {
        if (sameKeys(key, taken))
            return u"Shortcut \"%1\" of %2: the window itself answers that key"_s.arg(shown, objectName(object));
    }
    // findChildren searches every descendant of root, not just its direct children, so each
    // shortcut set costs a pass over the whole object tree.
    for (const QObject* other : root->findChildren<QObject*>()) {
        if (other == object)
            continue;
        for (const QKeySequence& otherKey : shortCutsOf(other)) {
            if (sameKeys(key, otherKey))
                return u"Shortcut \"%1\" of %2 is already the shortcut of %3"_s.arg(shown, objectName(object),
                                                                                    objectName(other));
        }
    }
    return {};
}

// One row of LangCodes; LangIdToCode binary-searches by langId, so the rows must stay ascending,
// and several identifiers may share a code (1028, 2052 and 3076 all give zh).
struct TLangCode
{
    quint16 langId;
    const char* code;
};

// Ascending by identifier. Several languages are listed with one regional identifier only, so English is
// 3081 (Australia), not 1033 (United States); there is no fall-back to the primary language.
constexpr TLangCode LangCodes[] = {
    {1026, "bg"},  {1027, "ca"},  {1028, "zh"},  {1029, "cs"},  {1030, "da"},  {1032, "el"},  {1035, "fi"},
    {1037, "he"},  {1038, "hu"},  {1039, "is"},  {1040, "it"},  {1041, "ja"},  {1042, "ko"},  {1044, "no"},
    {1045, "pl"},  {1046, "pt"},  {1047, "rm"},  {1048, "ro"},  {1049, "ru"},  {1050, "hr"},  {1051, "sk"},
    {1052, "sq"},  {1054, "th"},  {1055, "tr"},  {1057, "id"},  {1058, "uk"},  {1059, "be"},  {1060, "sl"},
    {1061, "et"},  {1062, "lv"},  {1063, "lt"},  {1064, "tg"},  {1065, "fa"},  {1066, "vi"},  {1067, "hy"},
    {1069, "eu"},  {1070, "wen"}, {1071, "mk"},  {1074, "tn"},  {1076, "xh"},  {1077, "zu"},  {1078, "af"},
    {1079, "ka"},  {1080, "fo"},  {1081, "hi"},  {1082, "mt"},  {1087, "kk"},  {1088, "ky"},  {1089, "sw"},
    {1090, "tk"},  {1092, "tt"},  {1093, "bn"},  {1094, "pa"},  {1095, "gu"},  {1096, "or"},  {1097, "ta"},
    {1098, "te"},  {1099, "kn"},  {1100, "ml"},  {1101, "as"},  {1102, "mr"},  {1103, "sa"},  {1104, "mn"},
    {1105, "bo"},  {1106, "cy"},  {1107, "kh"},  {1108, "lo"},  {1110, "gl"},  {1111, "kok"}, {1114, "syr"},
    {1115, "si"},  {1118, "am"},  {1121, "ne"},  {1122, "fy"},  {1123, "ps"},  {1124, "fil"}, {1125, "dv"},
    {1128, "ha"},  {1130, "yo"},  {1131, "quz"}, {1132, "ns"},  {1133, "ba"},  {1134, "lb"},  {1135, "kl"},
    {1136, "ig"},  {1144, "ii"},  {1146, "arn"}, {1148, "moh"}, {1150, "br"},  {1152, "ug"},  {1153, "mi"},
    {1154, "oc"},  {1155, "co"},  {1156, "gsw"}, {1157, "sah"}, {1158, "qut"}, {1159, "rw"},  {1160, "wo"},
    {1164, "gbz"}, {2052, "zh"},  {2060, "fr"},  {2067, "nl"},  {2077, "sv"},  {2080, "ur"},  {2092, "az"},
    {2094, "dsb"}, {2108, "ga"},  {2110, "ms"},  {2115, "uz"},  {2141, "iu"},  {2143, "tmz"}, {3076, "zh"},
    {3079, "de"},  {3081, "en"},  {4122, "hr"},  {5121, "ar"},  {8218, "bs"},  {9275, "se"},  {11274, "es"},
    {30746, "bs"}, {31770, "sr"},
};

// One row of LocaleLangIds, read by a linear search in which the first row matching language,
// territory and script wins.
struct TLocaleLangId
{
    QLocale::Language language;
    QLocale::Script script; // AnyScript: every script
    QLocale::Territory territory;
    quint16 langId;
};

// The Windows identifier of a language as spoken in a territory: each regional identifier that has a
// language code, and each language in its main territory (sublanguage 1). The neutral Bosnian and Serbian
// identifiers are never a user's language and have no row.
constexpr TLocaleLangId LocaleLangIds[] = {
    {QLocale::Arabic, QLocale::AnyScript, QLocale::SaudiArabia, 1025},
    {QLocale::Bulgarian, QLocale::AnyScript, QLocale::Bulgaria, 1026},
    {QLocale::Catalan, QLocale::AnyScript, QLocale::Spain, 1027},
    {QLocale::Chinese, QLocale::AnyScript, QLocale::Taiwan, 1028},
    {QLocale::Czech, QLocale::AnyScript, QLocale::Czechia, 1029},
    {QLocale::Danish, QLocale::AnyScript, QLocale::Denmark, 1030},
    {QLocale::German, QLocale::AnyScript, QLocale::Germany, 1031},
    {QLocale::Greek, QLocale::AnyScript, QLocale::Greece, 1032},
    {QLocale::English, QLocale::AnyScript, QLocale::UnitedStates, 1033},
    {QLocale::Spanish, QLocale::AnyScript, QLocale::Spain, 1034},
    {QLocale::Finnish, QLocale::AnyScript, QLocale::Finland, 1035},
    {QLocale::French, QLocale::AnyScript, QLocale::France, 1036},
    {QLocale::Hebrew, QLocale::AnyScript, QLocale::Israel, 1037},
    {QLocale::Hungarian, QLocale::AnyScript, QLocale::Hungary, 1038},
    {QLocale::Icelandic, QLocale::AnyScript, QLocale::Iceland, 1039},
    {QLocale::Italian, QLocale::AnyScript, QLocale::Italy, 1040},
    {QLocale::Japanese, QLocale::AnyScript, QLocale::Japan, 1041},
    {QLocale::Korean, QLocale::AnyScript, QLocale::SouthKorea, 1042},
    {QLocale::Dutch, QLocale::AnyScript, QLocale::Netherlands, 1043},
    {QLocale::NorwegianBokmal, QLocale::AnyScript, QLocale::Norway, 1044},
    {QLocale::Polish, QLocale::AnyScript, QLocale::Poland, 1045},
    {QLocale::Portuguese, QLocale::AnyScript, QLocale::Brazil, 1046},
    {QLocale::Romansh, QLocale::AnyScript, QLocale::Switzerland, 1047},
    {QLocale::Romanian, QLocale::AnyScript, QLocale::Romania, 1048},
    {QLocale::Russian, QLocale::AnyScript, QLocale::Russia, 1049},
    {QLocale::Croatian, QLocale::AnyScript, QLocale::Croatia, 1050},
    {QLocale::Slovak, QLocale::AnyScript, QLocale::Slovakia, 1051},
    {QLocale::Albanian, QLocale::AnyScript, QLocale::Albania, 1052},
    {QLocale::Swedish, QLocale::AnyScript, QLocale::Sweden, 1053},
    {QLocale::Thai, QLocale::AnyScript, QLocale::Thailand, 1054},
    {QLocale::Turkish, QLocale::AnyScript, QLocale::Turkey, 1055},
    {QLocale::Indonesian, QLocale::AnyScript, QLocale::Indonesia, 1057},
    {QLocale::Ukrainian, QLocale::AnyScript, QLocale::Ukraine, 1058},
    {QLocale::Belarusian, QLocale::AnyScript, QLocale::Belarus, 1059},
    {QLocale::Slovenian, QLocale::AnyScript, QLocale::Slovenia, 1060},
    {QLocale::Estonian, QLocale::AnyScript, QLocale::Estonia, 1061},
    {QLocale::Latvian, QLocale::AnyScript, QLocale::Latvia, 1062},
    {QLocale::Lithuanian, QLocale::AnyScript, QLocale::Lithuania, 1063},
    {QLocale::Tajik, QLocale::AnyScript, QLocale::Tajikistan, 1064},
    {QLocale::Persian, QLocale::AnyScript, QLocale::Iran, 1065},
    {QLocale::Vietnamese, QLocale::AnyScript, QLocale::Vietnam, 1066},
    {QLocale::Armenian, QLocale::AnyScript, QLocale::Armenia, 1067},
    {QLocale::Basque, QLocale::AnyScript, QLocale::Spain, 1069},
    {QLocale::UpperSorbian, QLocale::AnyScript, QLocale::Germany, 1070},
    {QLocale::Macedonian, QLocale::AnyScript, QLocale::Macedonia, 1071},
    {QLocale::Tswana, QLocale::AnyScript, QLocale::SouthAfrica, 1074},
    {QLocale::Xhosa, QLocale::AnyScript, QLocale::SouthAfrica, 1076},
    {QLocale::Zulu, QLocale::AnyScript, QLocale::SouthAfrica, 1077},
    {QLocale::Afrikaans, QLocale::AnyScript, QLocale::SouthAfrica, 1078},
    {QLocale::Georgian, QLocale::AnyScript, QLocale::Georgia, 1079},
    {QLocale::Faroese, QLocale::AnyScript, QLocale::FaroeIslands, 1080},
    {QLocale::Hindi, QLocale::AnyScript, QLocale::India, 1081},
    {QLocale::Maltese, QLocale::AnyScript, QLocale::Malta, 1082},
    {QLocale::Kazakh, QLocale::AnyScript, QLocale::Kazakhstan, 1087},
    {QLocale::Kyrgyz, QLocale::AnyScript, QLocale::Kyrgyzstan, 1088},
    {QLocale::Swahili, QLocale::AnyScript, QLocale::Kenya, 1089},
    {QLocale::Turkmen, QLocale::AnyScript, QLocale::Turkmenistan, 1090},
    {QLocale::Tatar, QLocale::AnyScript, QLocale::Russia, 1092},
    {QLocale::Bengali, QLocale::AnyScript, QLocale::India, 1093},
    {QLocale::Punjabi, QLocale::AnyScript, QLocale::India, 1094},
    {QLocale::Gujarati, QLocale::AnyScript, QLocale::India, 1095},
    {QLocale::Odia, QLocale::AnyScript, QLocale::India, 1096},
    {QLocale::Tamil, QLocale::AnyScript, QLocale::India, 1097},
    {QLocale::Telugu, QLocale::AnyScript, QLocale::India, 1098},
    {QLocale::Kannada, QLocale::AnyScript, QLocale::India, 1099},
    {QLocale::Malayalam, QLocale::AnyScript, QLocale::India, 1100},
    {QLocale::Assamese, QLocale::AnyScript, QLocale::India, 1101},
    {QLocale::Marathi, QLocale::AnyScript, QLocale::India, 1102},
    {QLocale::Sanskrit, QLocale::AnyScript, QLocale::India, 1103},
    {QLocale::Mongolian, QLocale::AnyScript, QLocale::Mongolia, 1104},
    {QLocale::Tibetan, QLocale::AnyScript, QLocale::China, 1105},
    {QLocale::Welsh, QLocale::AnyScript, QLocale::UnitedKingdom, 1106},
    {QLocale::Khmer, QLocale::AnyScript, QLocale::Cambodia, 1107},
    {QLocale::Lao, QLocale::AnyScript, QLocale::Laos, 1108},
    {QLocale::Galician, QLocale::AnyScript, QLocale::Spain, 1110},
    {QLocale::Konkani, QLocale::AnyScript, QLocale::India, 1111},
    {QLocale::Syriac, QLocale::AnyScript, QLocale::Syria, 1114},
    {QLocale::Sinhala, QLocale::AnyScript, QLocale::SriLanka, 1115},
    {QLocale::Amharic, QLocale::AnyScript, QLocale::Ethiopia, 1118},
    {QLocale::Nepali, QLocale::AnyScript, QLocale::Nepal, 1121},
    {QLocale::WesternFrisian, QLocale::AnyScript, QLocale::Netherlands, 1122},
    {QLocale::Pashto, QLocale::AnyScript, QLocale::Afghanistan, 1123},
    {QLocale::Filipino, QLocale::AnyScript, QLocale::Philippines, 1124},
    {QLocale::Divehi, QLocale::AnyScript, QLocale::Maldives, 1125},
    {QLocale::Hausa, QLocale::AnyScript, QLocale::Nigeria, 1128},
    {QLocale::Yoruba, QLocale::AnyScript, QLocale::Nigeria, 1130},
    {QLocale::Quechua, QLocale::AnyScript, QLocale::Bolivia, 1131},
    {QLocale::NorthernSotho, QLocale::AnyScript, QLocale::SouthAfrica, 1132},
    {QLocale::Bashkir, QLocale::AnyScript, QLocale::Russia, 1133},
    {QLocale::Luxembourgish, QLocale::AnyScript, QLocale::Luxembourg, 1134},
    {QLocale::Kalaallisut, QLocale::AnyScript, QLocale::Greenland, 1135},
    {QLocale::Igbo, QLocale::AnyScript, QLocale::Nigeria, 1136},
    {QLocale::SichuanYi, QLocale::AnyScript, QLocale::China, 1144},
    {QLocale::Mapuche, QLocale::AnyScript, QLocale::Chile, 1146},
    {QLocale::Mohawk, QLocale::AnyScript, QLocale::Canada, 1148},
    {QLocale::Breton, QLocale::AnyScript, QLocale::France, 1150},
    {QLocale::Uyghur, QLocale::AnyScript, QLocale::China, 1152},
    {QLocale::Maori, QLocale::AnyScript, QLocale::NewZealand, 1153},
    {QLocale::Occitan, QLocale::AnyScript, QLocale::France, 1154},
    {QLocale::Corsican, QLocale::AnyScript, QLocale::France, 1155},
    {QLocale::SwissGerman, QLocale::AnyScript, QLocale::France, 1156}, // Alsatian
    {QLocale::Sakha, QLocale::AnyScript, QLocale::Russia, 1157},
    {QLocale::Kiche, QLocale::AnyScript, QLocale::Guatemala, 1158},
    {QLocale::Kinyarwanda, QLocale::AnyScript, QLocale::Rwanda, 1159},
    {QLocale::Wolof, QLocale::AnyScript, QLocale::Senegal, 1160},
    {QLocale::Persian, QLocale::AnyScript, QLocale::Afghanistan, 1164}, // Dari
    {QLocale::Chinese, QLocale::AnyScript, QLocale::China, 2052},
    {QLocale::French, QLocale::AnyScript, QLocale::Belgium, 2060},
    {QLocale::Dutch, QLocale::AnyScript, QLocale::Belgium, 2067},
    {QLocale::Swedish, QLocale::AnyScript, QLocale::Finland, 2077},
    {QLocale::Urdu, QLocale::AnyScript, QLocale::India, 2080},
    {QLocale::Azerbaijani, QLocale::CyrillicScript, QLocale::Azerbaijan, 2092},
    {QLocale::LowerSorbian, QLocale::AnyScript, QLocale::Germany, 2094},
    {QLocale::Irish, QLocale::AnyScript, QLocale::Ireland, 2108},
    {QLocale::Malay, QLocale::AnyScript, QLocale::Brunei, 2110},
    {QLocale::Uzbek, QLocale::CyrillicScript, QLocale::Uzbekistan, 2115},
    {QLocale::Inuktitut, QLocale::LatinScript, QLocale::Canada, 2141},
    {QLocale::CentralAtlasTamazight, QLocale::LatinScript, QLocale::Algeria, 2143},
    {QLocale::Chinese, QLocale::AnyScript, QLocale::HongKong, 3076},
    {QLocale::German, QLocale::AnyScript, QLocale::Austria, 3079},
    {QLocale::English, QLocale::AnyScript, QLocale::Australia, 3081},
    {QLocale::Croatian, QLocale::AnyScript, QLocale::BosniaAndHerzegovina, 4122},
    {QLocale::Arabic, QLocale::AnyScript, QLocale::Algeria, 5121},
    {QLocale::Bosnian, QLocale::CyrillicScript, QLocale::BosniaAndHerzegovina, 8218},
    {QLocale::InariSami, QLocale::AnyScript, QLocale::Finland, 9275},
    {QLocale::Spanish, QLocale::AnyScript, QLocale::Argentina, 11274},
};

} // namespace

// An empty programDir means the folder of the running program.
TLanguageManager::TLanguageManager(const QString& programDir, QObject* parent)
    : QObject(parent), m_programDir(programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir)
{
    // Trailing slashes are dropped so the joined paths below get a single one; a lone "/" is kept
    // as it stands.
    while (m_programDir.size() > 1 && m_programDir.endsWith(u'/'))
        m_programDir.chop(1);
    // The default language folder is Langs below the program folder.
    m_folder = m_programDir + u"/Langs"_s;
}

TLanguageManager::~TLanguageManager() = default;

void TLanguageManager::ClearLists(bool constants, bool properties, bool messages)
{
    if (constants)
        m_constants.clear();
    if (properties)
        m_properties.clear();
    if (messages) {
        m_messageOriginals.clear();
        m_messageTranslations.clear();
    }
}

LanguageFile::TFoundFiles TLanguageManager::findFiles(const QString& code) const
{
    // A language folder that exists is the only place searched; otherwise Langs below the program
    // folder is searched, and the program folder itself only when Langs yields no file of the
    // code.
    if (!m_folder.isEmpty() && QFileInfo(m_folder).isDir())
        return LanguageFile::FindLanguageFiles(m_folder, m_recursiveFolder, code);
    LanguageFile::TFoundFiles found =
        LanguageFile::FindLanguageFiles(m_programDir + u"/Langs"_s, m_recursiveFolder, code);
    if (found.baseFiles.isEmpty() && found.updateFiles.isEmpty())
        found = LanguageFile::FindLanguageFiles(m_programDir, m_recursiveFolder, code);
    return found;
}

void TLanguageManager::SetLanguageCode(const QString& code)
{
    // A copy: code may be a reference to m_languageCode, which is cleared below.
    const QString wanted = code;
    // These two are reset even for an empty code, which otherwise leaves the loaded tables and the
    // current code as they were.
    m_lastError.clear();
    m_languageMissing = false;
    if (wanted.isEmpty())
        return;

    // From here on the old language is gone: should no file be found, the tables stay empty and
    // the code is cleared.
    ClearLists(true, true, true);
    m_languageCode = wanted;
    m_languageName.clear();
    // Base files append unsorted and the tables are sorted once after them; only update entries pay for a
    // sorted insertion.
    m_sorted = false;

    LanguageFile::TFoundFiles found = findFiles(wanted);
    // m_fileNames narrows both lists to the chosen file names; with it empty every found file
    // stays.
    found.baseFiles = LanguageFile::FilterByFileNames(found.baseFiles, m_fileNames);
    found.updateFiles = LanguageFile::FilterByFileNames(found.updateFiles, m_fileNames);

    if (found.baseFiles.isEmpty() && found.updateFiles.isEmpty()) {
        // m_languageMissing marks a code without any file; the tables were already emptied above.
        m_languageCode.clear();
        m_languageMissing = true;
        m_lastError = u"Language not found"_s;
    } else {
        // A file that fails is reported and skipped while the remaining files still load, so a
        // partial language can be in place while m_lastError is set.
        const auto load = [this](const QStringList& files) {
            for (const QString& path : files) {
                QString error;
                if (!LoadLanguageFile(path, m_languageName, error))
                    m_lastError += u"\r\n"_s + error;
            }
        };
        load(found.baseFiles);
        // Base entries are sorted once here, before the update files, whose entries must replace
        // sorted ones by key.
        sortTables();
        load(found.updateFiles);
        // Each failure line was started with a line break; the first one has nothing before it.
        m_lastError.remove(0, 2);
    }
    // After the not-found branch this sorts the empty tables and sets m_sorted, so later lookups
    // can search them; after loading it finds them sorted and returns at once.
    sortTables();

    // The callback fires only on a clean switch: a missing language has cleared m_languageCode,
    // and any failed file has left a message in m_lastError.
    if (m_onLanguageChanged && m_lastError.isEmpty() && m_languageCode == wanted)
        m_onLanguageChanged(this);
}

void TLanguageManager::sortTables()
{
    // m_sorted makes repeated calls cheap; SetLanguageCode clears it when it starts a new
    // language.
    if (m_sorted)
        return;
    sortUnique(m_constants);
    sortUnique(m_properties);
    m_sorted = true;
}

void TLanguageManager::mergeTable(TTable& table, QList<TEntry>& entries)
{
    // Unsorted tables take the entries at their end, for the one sort in sortTables; sorted ones
    // merge them so that an equal key replaces its value.
    if (!m_sorted)
        table.append(std::move(entries));
    else
        mergeSorted(table, std::move(entries));
}

void TLanguageManager::mergeMessages(const QList<TEntry>& messages, bool update)
{
    // An update pair replaces the translation of the first stored pair whose original equals its own without
    // regard to case; the index by case-folded original makes that one look-up instead of a search.
    QHash<QString, qsizetype> firstOriginal;
    if (update) {
        firstOriginal.reserve(m_messageOriginals.size() + messages.size());
        // Backwards, so that of equal originals the first one is indexed.
        for (qsizetype i = m_messageOriginals.size() - 1; i >= 0; --i)
            firstOriginal.insert(m_messageOriginals[i].toCaseFolded(), i);
    }
    for (const TEntry& message : messages) {
        if (update) {
            // Case folding makes "Open" and "OPEN" one key, so an update pair for "OPEN" replaces
            // the translation of a stored "Open".
            const QString folded = message.key.toCaseFolded();
            const auto found = firstOriginal.constFind(folded);
            if (found != firstOriginal.cend()) {
                m_messageTranslations[*found] = message.value;
                continue;
            }
            // An original the lists lack is added and indexed, so a later pair of the same update
            // file with that original replaces this one instead of adding a second.
            firstOriginal.insert(folded, m_messageOriginals.size());
        }
        // Base files append every pair, repeats included; an update pair gets here only when its
        // original is new.
        m_messageOriginals.append(message.key);
        m_messageTranslations.append(message.value);
    }
}

bool TLanguageManager::LoadLanguageFile(const QString& path, QString& languageName, QString& error)
{
    LanguageFile::TContent content;
    if (!LanguageFile::ReadFile(path, content, error))
        return false;
    // Only the extension decides whether the file replaces entries or adds them.
    const bool update = LanguageFile::IsUpdateFile(path);
    // An update entry must find the entry it replaces, so it is never appended to an unsorted table.
    if (update)
        sortTables();
    // The first file that names its language sets the name; SetLanguageCode loads base files
    // before update files, so a base file's name wins there.
    if (languageName.isEmpty())
        languageName = content.languageName;
    mergeTable(m_constants, content.constants);
    mergeTable(m_properties, content.properties);
    // Messages are merged whatever m_sorted says; only the update flag changes how they are
    // stored.
    mergeMessages(content.messages, update);
    return true;
}

bool TLanguageManager::Translate(QObject* root, const QString& section, QObject* onlyTarget)
{
    // Each call starts with a clean error, so m_lastError afterwards speaks only of this call.
    m_lastError.clear();
    if (!root) {
        m_lastError = u"\r\n\r\nTLanguageManager:\r\n      No object to translate"_s;
        return false;
    }
    // Keys were upper-cased when loaded, so the prefix is too: a root of class TMainForm with no
    // section looks for keys beginning "TMAINFORM.".
    const QString prefix =
        LanguageFile::TableKey(section.isEmpty() ? QString::fromLatin1(root->metaObject()->className()) : section) +
        u'.';
    // The first key not below the prefix begins the run of keys with it, if there is one; no such
    // key means there is nothing to translate, which counts as success.
    auto entry = lowerBound(m_properties, prefix);
    if (entry == m_properties.cend() || !entry->key.startsWith(prefix))
        return true;

    // The component index is built once for all entries of this call.
    const PropertyAdapter::TComponentIndex components = PropertyAdapter::IndexComponents(root);
    // A shortcut that takes a key from another command or from the window is put back and reported: the
    // file's key would silently leave the other one without its key.
    const auto setProperty = [&](QObject* object, QStringView name, const QString& value, bool keyText,
                                 QString& error) {
        // Only the property named SHORTCUT in the upper-cased key is checked for clashes; the keys
        // before the change are kept for putting them back.
        const bool shortCut = name == u"SHORTCUT";
        const QList<QKeySequence> before = shortCut ? shortCutsOf(object) : QList<QKeySequence>();
        const bool set = keyText ? PropertyAdapter::SetShortCutFromText(object, name, value, error)
                                 : PropertyAdapter::SetPropertyFromText(object, name, value, error);
        if (!set || !shortCut)
            return set;
        // Only the first shortcut after the change is checked for clashes.
        const QKeySequence now = shortCutsOf(object).value(0);
        if (before.contains(now)) // one of its own keys takes nothing from anyone
            return true;
        error = shortCutClash(root, object, now);
        if (error.isEmpty())
            return true;
        // The old shortcuts go back, and error keeps the clash message for the report.
        setShortCuts(object, before);
        return false;
    };
    // Skipped entries (a missing component or object, another target, a negative index) return true.
    const auto apply = [&](QStringView key, const QString& value, QString& error) {
        // The text after the last dot is the property, and the text before it is a path whose
        // first segment is looked up with FindComponent: GRID.COLUMNS[2].TITLE sets TITLE on item
        // 2 of the COLUMNS collection of GRID.
        const qsizetype lastDot = key.lastIndexOf(u'.');
        if (lastDot < 0)
            return true; // a bare property name addresses nothing; the root's own are reached through "self"
        const QStringView name = key.mid(lastDot + 1);
        const QStringView path = key.left(lastDot);
        const qsizetype firstDot = path.indexOf(u'.');
        QObject* object = PropertyAdapter::FindComponent(root, components, firstDot < 0 ? path : path.left(firstDot));
        if (!object)
            return true;
        if (firstDot < 0) {
            if (onlyTarget && object != onlyTarget)
                return true;
            // Only a component's own SHORTCUT may be given as key text, and only with
            // m_allowSpecialProps set; deeper paths always set the text as a plain property.
            return setProperty(object, name, value, m_allowSpecialProps && name == u"SHORTCUT", error);
        }

        const QList<QStringView> segments = path.mid(firstDot + 1).split(u'.');
        // Every middle segment must be a property holding an object; a failed read is an error,
        // while an empty property skips the entry.
        for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
            QObject* next = nullptr;
            if (!PropertyAdapter::GetObjectProperty(object, segments[i], next, error))
                return false;
            if (!next)
                return true;
            object = next;
        }
        // onlyTarget is compared with the object the path has reached before the last segment
        // picks an item, list or sub-object.
        if (onlyTarget && object != onlyTarget)
            return true;

        const QStringView last = segments.last();
        if (const qsizetype open = last.indexOf(u'['); open >= 0) {
            const qsizetype close = last.indexOf(u']');
            bool ok = false;
            // A missing or misplaced bracket, or a text that is no decimal number, gives -1, so
            // the entry is skipped rather than reported: COLUMNS[x] and COLUMNS[ both set nothing.
            int number = close > open ? last.mid(open + 1, close - open - 1).toInt(&ok, 10) : 0;
            if (!ok)
                number = -1;
            if (number < 0)
                return true;
            QObject* item = nullptr;
            return PropertyAdapter::GetCollectionItem(object, last.left(open), number, item, error) &&
                   setProperty(item, name, value, false, error);
        }
        // A last segment naming a string list hands name and value to
        // PropertyAdapter::SetStringListForm instead of reading an object.
        if (PropertyAdapter::IsStringList(object, last))
            return PropertyAdapter::SetStringListForm(object, last, name, value, error);
        QObject* target = nullptr;
        if (!PropertyAdapter::GetObjectProperty(object, last, target, error))
            return false;
        // Unlike a middle segment, an empty last object property is an error, since the entry
        // names a property on it.
        if (!target) {
            error = u"Property \"%1\" of %2 holds no object"_s.arg(
                last, QString::fromLatin1(object->metaObject()->className()));
            return false;
        }
        return setProperty(target, name, value, false, error);
    };

    // Every entry of the run is tried; a failure is added to m_lastError under its full key, and
    // later entries still apply.
    for (; entry != m_properties.cend() && entry->key.startsWith(prefix); ++entry) {
        QString error;
        if (!apply(QStringView(entry->key).mid(prefix.size()), entry->value, error))
            m_lastError += u"\r\n\r\nTLanguageManager ("_s + entry->key + u"):\r\n      "_s + error;
    }
    return m_lastError.isEmpty();
}

QString TLanguageManager::GetConstant(const QString& name, const QString& defaultText) const
{
    // Constants are searched first and then properties under the full key, such as
    // TMAINFORM.BUTTON1.CAPTION, both without regard to case through the upper-cased key.
    const QString key = LanguageFile::TableKey(name);
    if (const QString* value = findValue(m_constants, key))
        return *value;
    if (const QString* value = findValue(m_properties, key))
        return *value;
    // The fallback gets the same escapes as file values, so a backslash-n in a default becomes CR
    // LF as it would in a translation.
    QString text = defaultText;
    LanguageFile::ExpandEscapes(text);
    return text;
}

QString TLanguageManager::GetSystemLanguageCode()
{
    return GetSystemLanguageCode(QLocale::system());
}

QString TLanguageManager::GetSystemLanguageCode(const QLocale& locale)
{
    return LangIdToCode(LocaleToLangId(locale));
}

quint16 TLanguageManager::LocaleToLangId(const QLocale& locale)
{
    // The first row whose language and territory match, and whose script is AnyScript or the
    // locale's, gives the identifier; English in Australia gives 3081.
    for (const TLocaleLangId& row : LocaleLangIds) {
        if (row.language == locale.language() && row.territory == locale.territory() &&
            (row.script == QLocale::AnyScript || row.script == locale.script()))
            return row.langId;
    }
    // No row means 0, which LangIdToCode turns into an empty code, since no identifier in
    // LangCodes is 0.
    return 0;
}

QString TLanguageManager::LangIdToCode(quint16 langId)
{
    // Binary search over the ascending table: German in Austria gives 3079 and so "de"; an
    // identifier without a row, such as 1033, gives an empty code.
    const auto found = std::lower_bound(std::begin(LangCodes), std::end(LangCodes), langId,
                                        [](const TLangCode& entry, quint16 id) { return entry.langId < id; });
    if (found == std::end(LangCodes) || found->langId != langId)
        return {};
    return QString::fromLatin1(found->code);
}

void TLanguageManager::ExpandEscapes(QString& text)
{
    // Delegates to LanguageFile::ExpandEscapes, the same expansion the loaded values had.
    LanguageFile::ExpandEscapes(text);
}
