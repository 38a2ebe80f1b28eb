#pragma once

#include "FixtureBuilder.h"

#include <QString>

// The catalogues the checker's tests run over, written into a fixture's program folder.
namespace CheckFixtures {

// EN and CS data folders, each with two styles, a theme, two templates in every style, thumbnails for every
// variant and language files that set the same texts: nothing to report.
void WriteCleanCatalogue(TFixtureBuilder& fixture);

// Three data folders with every defect the checker reports exactly once: EN (the catalogue loads, its
// identifiers, files and thumbnails are wrong), CS (its catalogue files are not readable as the load wants)
// and DE (a catalogue file missing, one unreadable, no style, no language file).
void WriteBrokenCatalogue(TFixtureBuilder& fixture);

// The complete small catalogue of docs/catalogue-format.md, written from that page: its XML files as shown,
// every file of its list (thumbnails as GIF pictures, the language file copied from the program's own, the
// template files with a few bytes each). Returns the output the page says brackora-check gives for it;
// empty, with a warning, when the page has no such example or its files list misses an XML file.
QString WriteDocumentedExample(TFixtureBuilder& fixture);

} // namespace CheckFixtures
