#pragma once

#include <QLatin1String>
#include <QString>

#include <array>
#include <string_view>

// The codes the catalogue's file names are made of, each written once: the program, the checker and both
// generators take them from here. They are the catalogue format, so they never pass through a caption: the
// detail panel alone shows them as captions.
namespace CatalogueCodes {

// The values are the indices of the tables below and of the availability flags.
enum class TPaper { A3, A4, A5, Letter, Legal, Screen };
enum class TFormat { Pdf, Eps, Svg, Doc, Ppt, Odg, Odt, Odp };

inline constexpr int OrientCount = 2;
inline constexpr int PaperCount = 6;
inline constexpr int FormatCount = 8;
inline constexpr int ScreenPaper = int(TPaper::Screen);
inline constexpr int DefaultPaper = int(TPaper::A4);

// The mark a file name carries for the orientation: none for portrait, "-L" for landscape.
inline constexpr std::array<QLatin1String, OrientCount> OrientMarks{QLatin1String(""), QLatin1String("-L")};
inline constexpr QLatin1String LandscapeMark = OrientMarks[1];

// The code a file name carries for the paper size, after a "-"; the screen size has none (nor a "-").
inline constexpr std::array<QLatin1String, PaperCount> PaperNames{QLatin1String("A3"),    QLatin1String("A4"),
                                                                  QLatin1String("A5"),    QLatin1String("Letter"),
                                                                  QLatin1String("Legal"), QLatin1String("")};

// The eight formats come in three orders, each fixed by something outside this code, so none can be
// derived from another:
// - the format code (TFormat, FormatExts): the index of the availability flags and of file-name extensions,
//   the order in which the catalogue's files are probed;
// - the button Tag (FormatsByTag): the order the format buttons are shown in, and the number stored as
//   "FileFormat" in existing settings files;
// - the command order (FormatCommandOrder): the order in which Open and Save as pick the first usable
//   format, and in which the export lists the formats.
inline constexpr std::array<QLatin1String, FormatCount> FormatExts{
    QLatin1String("pdf"), QLatin1String("eps"), QLatin1String("svg"), QLatin1String("doc"),
    QLatin1String("ppt"), QLatin1String("odg"), QLatin1String("odt"), QLatin1String("odp")};
inline constexpr std::array<TFormat, FormatCount> FormatsByTag{TFormat::Pdf, TFormat::Eps, TFormat::Svg, TFormat::Odg,
                                                               TFormat::Odt, TFormat::Odp, TFormat::Doc, TFormat::Ppt};
inline constexpr std::array<TFormat, FormatCount> FormatCommandOrder{
    TFormat::Pdf, TFormat::Eps, TFormat::Svg, TFormat::Doc, TFormat::Ppt, TFormat::Odg, TFormat::Odp, TFormat::Odt};

// The folder inside a template folder that holds its thumbnails.
inline constexpr QLatin1String ThumbFolder("_thumbs");

// What joins the parts of a base name: {ID}-{LANG}-{STYLE}-{THEME}.
inline constexpr char BaseNameSeparator = '-';

constexpr QLatin1String PaperName(TPaper paper)
{
    return PaperNames[size_t(paper)];
}

constexpr QLatin1String FormatExt(TFormat format)
{
    return FormatExts[size_t(format)];
}

// The Tag of the format's button; the tags are the indices of FormatsByTag.
constexpr int TagOfFormat(TFormat format)
{
    for (int tag = 0; tag < FormatCount; ++tag) {
        if (FormatsByTag[size_t(tag)] == format)
            return tag;
    }
    return 0;
}

// eps and svg come as page series, one file per page; every other format has one file per variant.
constexpr bool IsPageSeriesFormat(TFormat format)
{
    return format == TFormat::Eps || format == TFormat::Svg;
}

// ppt and odp are presentations: one file, named without paper code, orientation and page.
constexpr bool IsPresentationFormat(TFormat format)
{
    return format == TFormat::Ppt || format == TFormat::Odp;
}

// A table's code as the bytes of a listed file name.
constexpr std::string_view Bytes(QLatin1String code)
{
    return {code.data(), size_t(code.size())};
}

// The base name of an entry's files: "104-EN-s1-t2". With an empty id it is the tail the entries of one
// style and theme share.
inline QString ComposeBaseName(QStringView id, QStringView langCode, QStringView styleId, QStringView themeId)
{
    const QLatin1Char dash(BaseNameSeparator);
    return id % dash % langCode % dash % styleId % dash % themeId;
}

// The index of an entry's availability flag for a variant; the flags are [orientation][paper][format].
constexpr int AvailIndex(int orient, int paper, int format)
{
    return (orient * PaperCount + paper) * FormatCount + format;
}
inline constexpr int AvailCount = OrientCount * PaperCount * FormatCount;

// The format code of an extension (ASCII letters in either case); 0 (pdf) for any other text.
int FormatCode(QStringView extension);

} // namespace CatalogueCodes
