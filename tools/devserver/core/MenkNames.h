#pragma once

#include <QList>
#include <QSet>
#include <QString>

// Turns a Latin transcription into the Menk-coded text the client shows, word by word, with
// the input engine's converter (the spelling it prefers for each word). Built without the
// converter, the transcription is served as it is rather than something that only looks
// like Menk.
namespace MenkNames {

bool converterAvailable();
QString display(const QString& latin);

// What a search compares: glyphs that look alike on screen count as the same, so a word typed
// with another candidate of the same shape still finds the name.
QString searchKey(const QString& text);

// For each word of `latin`, the keys of every way the converter may write it (and the word
// itself), since a user picks any of the candidates that the keyboard offers.
using WordKeys = QList<QSet<QString>>;
WordKeys wordKeys(const QString& latin);

// True when the typed words appear one after another among the name's words; the last typed
// word may be the beginning of a word still being typed.
bool matches(const WordKeys& name, const QString& typed);

} // namespace MenkNames
