#pragma once

#include <QObject>
#include <QString>

#include <mpv/client.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// The functions of libmpv the player calls, resolved from the library opened at run time.
struct MpvApi {
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_set_option_string) setOptionString = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&::mpv_observe_property) observeProperty = nullptr;
    decltype(&::mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&::mpv_wait_event) waitEvent = nullptr;
    decltype(&::mpv_error_string) errorString = nullptr;
    decltype(&::mpv_command_async) commandAsync = nullptr;
    decltype(&::mpv_set_property_async) setPropertyAsync = nullptr;
};

// libmpv, opened on a worker thread while the window comes up: linked at load time it costs
// every start some 200 libraries mapped and bound before main(). `start()` begins the load;
// `loaded()` is said once on the owner's thread when it has succeeded or failed. The library
// stays open for the life of the process, as it would when linked.
class MpvLibrary : public QObject {
    Q_OBJECT
public:
    // The name the program was built against (its SONAME).
    static QString builtName();

    // Tests give another name to see a failure.
    explicit MpvLibrary(QString fileName = builtName(), QObject* parent = nullptr);
    // Functions already at hand (a test's stand-in engine): settled from the start.
    explicit MpvLibrary(const MpvApi& api, QObject* parent = nullptr);
    ~MpvLibrary() override;

    // Begins the load on a worker thread; later calls do nothing.
    void start();
    // True once the load has ended, whatever its outcome.
    bool isSettled() const { return _settled.load(); }
    // The functions, once settled and loaded; nullptr before and on failure.
    const MpvApi* api() const { return isSettled() && _ok ? &_api : nullptr; }
    // Why the load failed (empty otherwise).
    QString errorString() const;
    QString fileName() const { return _fileName; }

signals:
    void loaded();

private:
    void _load();

    const QString _fileName;
    std::once_flag _started;
    std::thread _worker;
    std::atomic_bool _settled{false};
    // Written by the worker before `_settled` is set, read only after.
    bool _ok = false;
    MpvApi _api;
    QString _error;
};
