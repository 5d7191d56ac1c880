#include "mediasession/MediaSession.h"

#include "mediasession/MediaSessionLog.h"

#ifdef TAVELO_MPRIS
#include "mediasession/MprisBackend.h"
#endif

namespace mediasession {

namespace {

struct Session {
    std::unique_ptr<BaseAudioHandler> handler;
#ifdef TAVELO_MPRIS
    std::unique_ptr<MprisBackend> backend;
#endif
};

Session& session() {
    static Session s;
    return s;
}

} // namespace

BaseAudioHandler* MediaSession::init(std::unique_ptr<BaseAudioHandler> handler,
                                     const MediaSessionConfig& config) {
    shutdown();
    Session& s = session();
    s.handler = std::move(handler);
#ifdef TAVELO_MPRIS
    auto backend = std::make_unique<MprisBackend>(s.handler.get(), config);
    if (backend->isRegistered())
        s.backend = std::move(backend);
    else
        qCInfo(lcMediaSession) << "no desktop media session; playing without one";
#else
    Q_UNUSED(config);
#endif
    return s.handler.get();
}

BaseAudioHandler* MediaSession::handler() {
    return session().handler.get();
}

bool MediaSession::published() {
#ifdef TAVELO_MPRIS
    return session().backend != nullptr;
#else
    return false;
#endif
}

void MediaSession::shutdown() {
    Session& s = session();
#ifdef TAVELO_MPRIS
    s.backend.reset();
#endif
    s.handler.reset();
}

} // namespace mediasession
