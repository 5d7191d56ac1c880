#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace ime::char_convertor {

// The normalised input ("ng" written as "N", letters without a rule removed) and the Menk
// candidates it may stand for.
struct Conversion {
    QString text;
    QStringList candidates;
};

// A run of letters with two forms doubles the candidates at every letter; past this many a
// key press would no longer fit in a frame, so later candidates are not produced.
inline constexpr qsizetype maxCandidates = 4096;

// Whole inputs that always give one fixed candidate (particles and suffixes).
const QHash<QString, QString>& memoryWords();

// Every candidate the letter rules give, in the order the forms branch.
Conversion algorithmSuggestion(QStringView input);

// The candidates the candidate bar offers: the fixed word first, look-alikes merged.
Conversion suggestion(QStringView input);

// One candidate per look: of candidates whose shape keys read the same, the last one is kept
// in the place of the first.
QStringList mergeLookAlikes(QStringList candidates);

// The first candidate of suggestion() for a Latin word, or "" when there is none. The
// simplest way for other programs to write a Latin name in Menk codes.
QString firstCandidate(QStringView latin);

} // namespace ime::char_convertor
