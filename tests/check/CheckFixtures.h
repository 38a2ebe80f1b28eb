#pragma once

#include "FixtureBuilder.h"

// The catalogues the checker's tests run over, written into a fixture's program folder.
namespace CheckFixtures {

// EN and CS data folders, each with two styles, a theme, two templates in every style, thumbnails for every
// variant and language files that set the same texts: nothing to report.
void WriteCleanCatalogue(TFixtureBuilder& fixture);

// Three data folders with every defect the checker reports exactly once: EN (the catalogue loads, its
// identifiers, files and thumbnails are wrong), CS (its catalogue files are not readable as the load wants)
// and DE (a catalogue file missing, one unreadable, no style, no language file).
void WriteBrokenCatalogue(TFixtureBuilder& fixture);

} // namespace CheckFixtures
