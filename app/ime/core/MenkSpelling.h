#pragma once

#include <QString>
#include <QStringView>

namespace ime::menk_spelling {

// The candidate that writes a Latin word as it is spelt in the script, for texts that are
// converted without a person to pick (the word database, names in demo data). Where the
// letter rules offer two forms it takes:
// - medial "t": the d-like loop before a consonant, the initial-like form before a vowel;
// - the letter before a final "a" or "e" that may take the separated final: the separated
//   form only when separatedFinal is true (that spelling is a property of the word);
// - everywhere else the first form.
// A whole word with a fixed candidate gives that candidate. The result is always one of the
// candidates that suggestion() offers (the look-alike kept there), or "" for no candidate.
QString preferredCandidate(QStringView latin, bool separatedFinal = false);

} // namespace ime::menk_spelling
