#include "mediasession/MediaSession.h"

#include "mediasession/MediaSessionLog.h"

#ifdef TAVELO_MPRIS
#include "mediasession/MprisBackend.h"
#endif

namespace mediasession {

MediaSession::MediaSession(std::unique_ptr<BaseAudioHandler> handler, const MediaSessionConfig& config,
                           std::unique_ptr<SessionWindow> window)
    : _handler(std::move(handler))
    , _window(std::move(window)) {
#ifdef TAVELO_MPRIS
    auto backend =
        std::make_unique<MprisBackend>(_handler.get(), config, QDBusConnection::sessionBus(), _window.get());
    if (backend->isRegistered())
        _backend = std::move(backend);
    else
        qCInfo(lcMediaSession) << "no desktop media session; playing without one";
#else
    Q_UNUSED(config);
#endif
}

MediaSession::~MediaSession() {
    close();
}

bool MediaSession::published() const {
    return _backend != nullptr;
}

void MediaSession::close() {
    // The back-end first: it watches the handler and reaches the window.
    _backend.reset();
    _handler.reset();
    _window.reset();
}

} // namespace mediasession
