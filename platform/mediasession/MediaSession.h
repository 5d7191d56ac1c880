#pragma once

#include "mediasession/BaseAudioHandler.h"

#include <QString>

#include <memory>

namespace mediasession {

struct MediaSessionConfig {
    // The bus name's last part and the identity the desktop shows.
    QString serviceName = QStringLiteral("tavelo");
    QString identity = QStringLiteral("Tavelo");
    QString desktopEntry = QStringLiteral("tavelo");
};

// Starts the media session with `handler` and keeps both for the rest of the process. Where the
// platform has a session (MPRIS on a Linux desktop) the handler's values are published there;
// elsewhere, or without a session bus, the handler keeps its values and nothing is shown.
// Returns the handler; false from `published()` tells which case it is.
class MediaSession {
public:
    static BaseAudioHandler* init(std::unique_ptr<BaseAudioHandler> handler,
                                  const MediaSessionConfig& config = MediaSessionConfig());
    static BaseAudioHandler* handler();
    static bool published();
    // Drops the handler and the back-end (tests).
    static void shutdown();
};

} // namespace mediasession
