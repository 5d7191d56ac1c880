#pragma once

#include <QString>

// Turns a Latin transcription into the Menk-coded text the client shows, word by word, with
// the input engine's converter (the spelling it prefers for each word). Built without the
// converter, the transcription is served as it is rather than something that only looks
// like Menk.
namespace MenkNames {

bool converterAvailable();
QString display(const QString& latin);

} // namespace MenkNames
