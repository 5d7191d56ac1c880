#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QRect>
#include <QStringList>

#include <optional>

// A private X server (Xvfb) for programs that run the real application on a desktop. It picks
// its own display number (-displayfd), so runs beside each other never collide.
class VirtualDisplay {
public:
    ~VirtualDisplay();
    bool start(QSize screen = QSize(1280, 800));
    QString name() const { return _name; } // ":N"
    QString errorString() const { return _error; }

private:
    QProcess _process;
    QString _name;
    QString _error;
};

// One run of the built Tavelo on a display, with a given profile folder (HOME and XDG
// folders inside it) and the stand-in service's variables. It collects what the program
// writes: the logging categories it turns on are the scene probe (where named items are on
// the screen), the screens (the "home page drawn" line) and the render loop's frame timing.
class TaveloRun : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString program;
        QString display;
        QString profile;
        QStringList environment; // NAME=VALUE, added last
        // QT_QUICK_BACKEND: empty leaves the renderer to the program; "software" forces Qt Quick's
        // software renderer.
        QString quickBackend;
        // The scene probe costs a walk over the items after frames: measurements leave it off.
        bool probe = true;
        // QT_SCALE_FACTOR, as on a screen scaled by the desktop (1: not set).
        double scale = 1;
    };

    explicit TaveloRun(QObject* parent = nullptr);
    ~TaveloRun() override;

    bool start(const Options& options);
    qint64 pid() const { return _process.processId(); }
    bool running() const { return _process.state() != QProcess::NotRunning; }
    QProcess& process() { return _process; }
    // Milliseconds since start().
    qint64 elapsed() const { return _clock.elapsed(); }

    // Everything written so far (stderr and stdout together).
    const QByteArray& output() const { return _output; }
    // Waits, running the event loop, until the output holds `text`; false after `timeoutMs`.
    bool waitForOutput(const QByteArray& text, int timeoutMs);
    // The screen rectangle of the `index`th item called `name` in the newest complete probe
    // list, waiting up to `timeoutMs` for one whose visible part is at least `minimum` big (in
    // the program's own units). The rectangle is in the display's pixels, ready for a click.
    std::optional<QRect> waitForItem(const QString& name, int timeoutMs, QSize minimum = QSize(1, 1),
                                     int index = 0);
    // Whether the newest complete probe list has an item of that name.
    bool showsItem(const QString& name) const;
    // Frames the render loop has reported so far.
    int framesRendered() const;
    // Waits until no frame has been drawn for `quietMs`; false when that does not happen
    // within `timeoutMs`.
    bool waitForQuiet(int quietMs, int timeoutMs);

    // Its direct and indirect children, as they are now.
    QList<qint64> descendants() const;
    // Stops it for good (at the end of a failed test).
    void kill();

private:
    QList<QPair<QString, QRect>> _probe() const;

    QProcess _process;
    QByteArray _output;
    QElapsedTimer _clock;
    double _scale = 1;
};
