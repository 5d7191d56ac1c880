#include "playback/MpvLibrary.h"

#include "playback/PlaybackLog.h"

#include <QLibrary>

QString MpvLibrary::builtName() {
    return QStringLiteral(TAVELO_MPV_LIBRARY);
}

MpvLibrary::MpvLibrary(QString fileName, QObject* parent)
    : QObject(parent)
    , _fileName(std::move(fileName)) {}

MpvLibrary::MpvLibrary(const MpvApi& api, QObject* parent)
    : QObject(parent)
    , _settled(true)
    , _ok(true)
    , _api(api) {}

MpvLibrary::~MpvLibrary() {
    if (_worker.joinable())
        _worker.join();
}

void MpvLibrary::start() {
    if (_settled)
        return;
    std::call_once(_started, [this] { _worker = std::thread([this] { _load(); }); });
}

QString MpvLibrary::errorString() const {
    return isSettled() ? _error : QString();
}

void MpvLibrary::_load() {
    // Runs on the worker: only this thread touches the members below until `_settled` is set.
    QLibrary library(_fileName);
    // Never unloaded: libmpv's threads and its libraries' exit handlers outlive any one player.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    bool ok = library.load();
    QString missing;
    if (ok) {
        auto resolve = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            if (!function) {
                ok = false;
                missing += (missing.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(name);
            }
        };
        resolve(_api.create, "mpv_create");
        resolve(_api.setOptionString, "mpv_set_option_string");
        resolve(_api.initialize, "mpv_initialize");
        resolve(_api.terminateDestroy, "mpv_terminate_destroy");
        resolve(_api.observeProperty, "mpv_observe_property");
        resolve(_api.setWakeupCallback, "mpv_set_wakeup_callback");
        resolve(_api.waitEvent, "mpv_wait_event");
        resolve(_api.errorString, "mpv_error_string");
        resolve(_api.commandAsync, "mpv_command_async");
        resolve(_api.setPropertyAsync, "mpv_set_property_async");
        if (!ok)
            _error = QStringLiteral("%1 lacks %2").arg(_fileName, missing);
    } else {
        _error = library.errorString();
    }
    _ok = ok;
    _settled = true;
    if (ok)
        qCDebug(lcPlayback).noquote() << "media engine loaded from" << _fileName;
    else
        qCCritical(lcPlayback).noquote()
            << "the media engine could not be loaded; nothing will play:" << _error;
    // Said on the owner's thread; dropped when the owner is gone first.
    QMetaObject::invokeMethod(this, &MpvLibrary::loaded, Qt::QueuedConnection);
}
