#pragma once

#include <QString>

#include <qcorotask.h>

// Playable addresses.
class StringUtil {
public:
    // The address to hand to the engine for a song's `path`: spaces written as %20, and the
    // downloaded file instead when the song was downloaded from that address.
    static QCoro::Task<QString> source(QString path, QString ids);
};
