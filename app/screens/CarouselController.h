#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The banner carousel's behaviour: which banner is current, how the next move is animated,
// and the autoplay that moves on every 4 s unless the user holds or drags the carousel or
// it is out of sight.
class CarouselController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    // How long the move to the current banner takes (ms).
    Q_PROPERTY(int moveDuration READ moveDuration NOTIFY moveDurationChanged)
    Q_PROPERTY(bool held READ held WRITE setHeld NOTIFY heldChanged)
    // The carousel can be seen: its page is on top, uncovered, in a window that is not minimised.
    // Out of sight it does not move (and so draws nothing).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(
        int autoplayInterval READ autoplayInterval WRITE setAutoplayInterval NOTIFY autoplayIntervalChanged)
    Q_PROPERTY(bool autoplaying READ autoplaying NOTIFY autoplayingChanged)

public:
    static constexpr int autoplayMs = 4000;
    static constexpr int autoplayMoveMs = 800;
    static constexpr int dotMoveMs = 300;

    explicit CarouselController(QObject* parent = nullptr);

    int count() const { return _count; }
    void setCount(int count);
    int currentIndex() const { return _currentIndex; }
    int moveDuration() const { return _moveDuration; }
    bool held() const { return _held; }
    void setHeld(bool held);
    bool shown() const { return _shown; }
    void setShown(bool shown);
    int autoplayInterval() const { return _timer.interval(); }
    void setAutoplayInterval(int ms);
    bool autoplaying() const { return _timer.isActive(); }

    // The autoplay step: the next banner, after the last the first again.
    Q_INVOKABLE void next();
    // A dot was clicked: that banner, quickly.
    Q_INVOKABLE void goTo(int index);
    // The view settled on another banner (the user moved it).
    Q_INVOKABLE void onPageChanged(int index);

signals:
    void countChanged();
    void currentIndexChanged();
    void moveDurationChanged();
    void heldChanged();
    void shownChanged();
    void autoplayIntervalChanged();
    void autoplayingChanged();

private:
    void _setCurrent(int index, int duration);
    void _updateTimer();

    int _count = 0;
    int _currentIndex = 0;
    int _moveDuration = autoplayMoveMs;
    bool _held = false;
    bool _shown = true;
    QTimer _timer;
};
