#pragma once

#include "catalogue/CatalogueCodes.h"

#include <QString>
#include <QStringList>

#include <bitset>
#include <optional>

// The codes of a template choice written as the tests' tables write them: "A4", "Screen", "PDF".
namespace ChoiceCodes {

inline CatalogueCodes::TPaper Paper(const QString& name)
{
    for (int p = 0; p < CatalogueCodes::ScreenPaper; ++p) {
        if (CatalogueCodes::PaperNames[p] == name)
            return CatalogueCodes::TPaper(p);
    }
    Q_ASSERT(name == QLatin1String("Screen"));
    return CatalogueCodes::TPaper::Screen;
}

// None for an empty name.
inline std::optional<CatalogueCodes::TFormat> Format(const QString& name)
{
    for (int f = 0; f < CatalogueCodes::FormatCount; ++f) {
        if (CatalogueCodes::FormatExts[f] == name.toLower())
            return CatalogueCodes::TFormat(f);
    }
    Q_ASSERT(name.isEmpty());
    return std::nullopt;
}

inline std::bitset<CatalogueCodes::FormatCount> Formats(const QStringList& names)
{
    std::bitset<CatalogueCodes::FormatCount> set;
    for (const QString& name : names)
        set.set(size_t(*Format(name)));
    return set;
}

} // namespace ChoiceCodes
