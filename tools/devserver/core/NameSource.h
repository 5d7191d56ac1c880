#pragma once

#include <QStringList>

// Real Mongolian words and phrases in the Latin transcription that the input engine types
// (one key per letter, "ng" for the nasal, "q" for ch, "x" for sh, "v" for the front o/u).
// Everything the catalogue calls by name is made from these tables.
namespace NameSource {

QStringList singerNames();      // personal names
QStringList singerResumes();    // what a singer is known for
QStringList modifiers();        // adjectives for titles
QStringList nouns();            // things songs are about
QStringList verbs();            // to close a lyric line
QStringList albumGroupTitles(); // headings of album groups
QStringList memberPlanNames();  // membership plans
QStringList userNames();        // demo accounts

} // namespace NameSource
