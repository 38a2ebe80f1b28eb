/*
 * Command-line front end for the synthetic catalogue generator: it strips the optional flags,
 * parses the four positional arguments into TSynthOptions, creates the output folder and passes
 * both to WriteSynthCatalogue, then prints the written file and folder counts. Options not given
 * keep the defaults in TSynthOptions.
 */
#include "SynthCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

namespace {

// Exit code 2 marks bad arguments, apart from the exit code 1 used for write failures.
int usage()
{
    std::fputs("usage: brackora_synthgen <outdir> <templates> <styles> <themes> [--lang EN] [--minimal]\n"
               "Writes the data folder <outdir>/<lang>/ of a synthetic catalogue: styles.xml, themes.xml,\n"
               "templates.xml and one folder of empty template files per entry.\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    SynthCatalogue::TSynthOptions options;
    // Flags are removed before the count check, so they may appear anywhere among the positional
    // arguments; a trailing --lang without a value is a usage error.
    const qsizetype langAt = args.indexOf(QStringLiteral("--lang"));
    if (langAt >= 0) {
        if (langAt + 1 >= args.size())
            return usage();
        options.lang = args.at(langAt + 1);
        args.remove(langAt, 2);
    }
    options.minimal = args.removeAll(QStringLiteral("--minimal")) > 0;
    if (args.size() != 4)
        return usage();
    bool okTemplates = false;
    bool okStyles = false;
    bool okThemes = false;
    options.templates = args[1].toInt(&okTemplates);
    options.styles = args[2].toInt(&okStyles);
    options.themes = args[3].toInt(&okThemes);
    // The language becomes one folder name under the output folder, so it must be non-empty and
    // free of slashes.
    if (!okTemplates || !okStyles || !okThemes || options.templates < 0 || options.styles < 0 || options.themes < 0 ||
        options.lang.isEmpty() || options.lang.contains(QLatin1Char('/')))
        return usage();
    if (!QDir().mkpath(args[0])) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(args[0]));
        return 1;
    }
    const SynthCatalogue::TSynthResult result = SynthCatalogue::WriteSynthCatalogue(args[0], options);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        return 1;
    }
    // The entry count is computed in long long, e.g. 2000 × 4 × 4 = 32000, so large counts cannot
    // overflow int.
    std::printf("%lld files in %lld folders, %lld entries\n", static_cast<long long>(result.files),
                static_cast<long long>(result.folders),
                static_cast<long long>(options.templates) * options.styles * options.themes);
    return 0;
}
