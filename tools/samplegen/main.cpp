#include "SampleGenerator.h"

#include <QGuiApplication>
#include <QHashFunctions>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// brackora_samplegen <distdir>: writes the sample catalogue into the portable folder.
int main(int argc, char* argv[])
{
    // Qt writes the local time zone into each PDF's creation date; in UTC its length never varies, so the
    // generator can overwrite the date in place.
    qputenv("TZ", "UTC");
    tzset();
    // Qt's PDF writer emits the embedded fonts in hash order; a fixed seed keeps that order from run to run.
    QHashSeed::setDeterministicGlobalSeed();
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: brackora_samplegen <distdir>\n");
        return 2;
    }
    const SampleGen::TGenerateResult result = SampleGen::GenerateSampleDist(args.at(1));
    if (!result.ok) {
        std::fprintf(stderr, "brackora_samplegen: %s\n", qUtf8Printable(result.error));
        return 1;
    }
    std::printf("brackora_samplegen: %d files in %s\n", result.files, qUtf8Printable(args.at(1)));
    return 0;
}
