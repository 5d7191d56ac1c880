#pragma once

#include "mediasession/BaseAudioHandler.h"
#include "mediasession/SessionWindow.h"

#include <QObject>
#include <QString>

#include <memory>

namespace mediasession {

struct MediaSessionConfig {
    // The bus name's last part and the identity the desktop shows.
    QString serviceName = QStringLiteral("tavelo");
    QString identity = QStringLiteral("Tavelo");
    QString desktopEntry = QStringLiteral("tavelo");
};

// The system media session with its one handler. Where the platform has a session (MPRIS on a
// Linux desktop) the handler's values are published there and its commands come from there;
// elsewhere, or without a session bus, the handler keeps its values and nothing is shown
// (`published()` tells which case it is). `window`, when given, is what the desktop may ask to
// bring forward.
//
// Its owner closes it (or destroys it) while the application object still exists: the back-end's
// bus registration cannot be withdrawn once the bus connections are gone.
class MediaSession {
public:
    explicit MediaSession(std::unique_ptr<BaseAudioHandler> handler,
                          const MediaSessionConfig& config = MediaSessionConfig(),
                          std::unique_ptr<SessionWindow> window = nullptr);
    ~MediaSession();
    MediaSession(const MediaSession&) = delete;
    MediaSession& operator=(const MediaSession&) = delete;

    // nullptr once closed.
    BaseAudioHandler* handler() const { return _handler.get(); }
    bool published() const;

    // Withdraws from the desktop, then drops the handler and the window. Closing twice does
    // nothing.
    void close();

private:
    std::unique_ptr<BaseAudioHandler> _handler;
    std::unique_ptr<SessionWindow> _window;
    // The desktop's view of the handler, where the platform has one.
    std::unique_ptr<QObject> _backend;
};

} // namespace mediasession
