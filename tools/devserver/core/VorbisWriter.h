#pragma once

#include <QList>
#include <QString>

// Encodes mono float samples as an Ogg Vorbis file, written atomically.
namespace VorbisWriter {

bool write(const QString& path, const QList<float>& samples, int sampleRate, const QString& title,
           QString* error);

} // namespace VorbisWriter
