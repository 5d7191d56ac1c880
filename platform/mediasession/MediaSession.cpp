#include "mediasession/MediaSession.h"

#include "mediasession/MediaSessionLog.h"

#ifdef TAVELO_MPRIS
#include "mediasession/MprisBackend.h"
#endif

namespace mediasession {

MediaSession::MediaSession(std::unique_ptr<BaseAudioHandler> handler, const MediaSessionConfig& config)
    : _handler(std::move(handler)) {
#ifdef TAVELO_MPRIS
    auto backend = std::make_unique<MprisBackend>(_handler.get(), config);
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
    // The back-end first: it watches the handler.
    _backend.reset();
    _handler.reset();
}

} // namespace mediasession
