#pragma once

#include "Catalogue.h"

// Builds the demo catalogue from the name tables. `quickTunes` keeps a single short tune for
// every song, so that tests do not spend their time encoding audio.
namespace CatalogueBuilder {

constexpr int singerCount = 32;
constexpr int albumCount = 40;
constexpr int songsPerAlbum = 5;
constexpr int demoTuneCount = 12;
constexpr double shortTuneSeconds = 3.0;

Catalogue build(bool quickTunes);

// Lyrics in timed-line form, one line every few seconds across `seconds`.
QString lyrics(int seed, double seconds);

} // namespace CatalogueBuilder
