#pragma once

#include <QString>

#include <qcorotask.h>

// Playable addresses.
class StringUtil {
public:
    // The address to hand to the engine for a song's `path`: spaces written as %20, and the
    // downloaded file instead when the song was downloaded from that address. A `path` that is
    // not a web address (a local file, a file: address, anything else) gives nothing: the only
    // local files played are the download folder's own copies.
    static QCoro::Task<QString> source(QString path, QString ids);
    // An http or https address with a host.
    static bool isWebAddress(const QString& address);
};
