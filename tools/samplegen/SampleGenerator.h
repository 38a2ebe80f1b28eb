#pragma once

#include <QString>

// Writes the portable folder's sample content: the data folders of every language (catalogue files, templates,
// thumbnails, the window's pictures) and the licence texts. Generated content of an earlier run is removed
// first; the language files below res/Langs belong to the localisation and are left alone.
namespace SampleGen {

struct TGenerateResult
{
    bool ok = true;
    QString error;
    int files = 0;
};

TGenerateResult GenerateSampleDist(const QString& distDir);

} // namespace SampleGen
