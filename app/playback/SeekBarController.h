#pragma once

#include "shell/BaseController.h"

#include <QMetaObject>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <chrono>

class PlayService;
class QQmlEngine;
class QJSEngine;

// Lets the user drag the position slider without the engine's position reports fighting the
// drag: while dragging, the slider shows the dragged position; the engine jumps once, at the end.
class SeekBarController : public BaseController {
    Q_OBJECT
    // For QML through PlaybackQmlSingletons.h.
    Q_PROPERTY(bool isSeeking READ isSeeking NOTIFY isSeekingChanged)
    // Seconds, for the slider.
    Q_PROPERTY(double shownPosition READ shownPositionSeconds NOTIFY shownPositionChanged)

public:
    static inline const QString playBarTag = QStringLiteral("play_bar");

    // Follows `playService` (the registered one when null).
    explicit SeekBarController(PlayService* playService = nullptr, QObject* parent = nullptr);
    ~SeekBarController() override;

    // The playing bar's controller, registered under "play_bar" on first use.
    static SeekBarController* forPlayBar();
    static SeekBarController* create(QQmlEngine*, QJSEngine*);

    bool isSeeking() const { return _isSeeking; }
    std::chrono::microseconds shownPosition() const { return _shownPosition; }
    double shownPositionSeconds() const { return double(_shownPosition.count()) / 1e6; }

    Q_INVOKABLE void startSeek(double value);
    Q_INVOKABLE void seeking(double seconds);
    // Completes when the play service has done (or ignored) the seek.
    QCoro::Task<> endSeek(double value);
    Q_INVOKABLE void endSeekNow(double value) { endSeek(value); }

    void onClose() override;

signals:
    void isSeekingChanged();
    void shownPositionChanged();

private:
    void _setSeeking(bool seeking);
    void _setShownPosition(std::chrono::microseconds position);

    PlayService* _playService;
    bool _isSeeking = false;
    std::chrono::microseconds _shownPosition{0};
    QMetaObject::Connection _positionWatcher;
};
