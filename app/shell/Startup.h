#pragma once

#include <qcorotask.h>

#include <QString>

// The steps of start-up, in the order they run. The composition root implements them; tests
// record the order with fakes.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    virtual void initBinding() = 0;                    // 1. the toolkit's binding (fonts, QML)
    virtual void initMediaEngine() = 0;                // 2. the media engine
    virtual QCoro::Task<bool> openObjectStore() = 0;   // 3. local object store
    virtual QCoro::Task<bool> startMediaSession() = 0; // 4. system media session
    virtual QCoro::Task<bool> openSettings() = 0;      // 5. settings store
    virtual bool showRoot() = 0;                       // 6. the root component
    virtual void startWordDatabase() = 0;              // 7. word database, not awaited
    virtual bool registerWindowReady() = 0;            // 8. window-ready callback
};

class Startup {
public:
    enum class Outcome { started, storeFailed, mediaSessionFailed, settingsFailed, rootFailed, windowFailed };

    // Runs every step in order; a failing step ends the sequence there (later steps do not
    // run), except the object store and the settings, whose failure is logged and passed.
    static QCoro::Task<Outcome> run(StartupSteps& steps);
    static QString describe(Outcome outcome);
    // The process exit code for a failed start (0 for a started one).
    static int exitCode(Outcome outcome);
};

class WindowFrame;

// The window-ready callback: minimum size and size 880 x 670, centred, shown.
void onWindowReady(WindowFrame& frame);
