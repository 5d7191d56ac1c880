#pragma once

#include "playback/LrcService.h"

#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

// Keeps the line being sung in view in the sideways lyrics list: whenever the lines or the
// current line change, and the current line is not comfortably inside the visible lines, the
// list scrolls (200 ms, linear) so that it stands at the start, the middle or the end.
// Sits inside the lyrics list it scrolls, following the lyrics service it is given:
//   LrcScroller { list: list; service: LrcService }
class LrcScroller : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The ListView to keep scrolled; null detaches.
    Q_PROPERTY(QQuickItem* list READ list WRITE attach NOTIFY listChanged)
    // The lyrics whose current line is kept in view; null scrolls nothing.
    Q_PROPERTY(LrcService* service READ service WRITE setService NOTIFY serviceChanged)

public:
    // Where to scroll: the line and the fraction of the view, from its leading edge, at which
    // the line's leading edge is placed.
    struct Target {
        int index = 0;
        double alignment = 0;
        bool operator==(const Target&) const = default;
    };

    // The rule on its own: `current` is the index of the current line (0 when none),
    // `firstVisible` and `lastVisible` the laid-out lines. Nothing when no scroll is needed.
    static std::optional<Target> target(int count, int current, int firstVisible, int lastVisible);

    explicit LrcScroller(QObject* parent = nullptr);
    ~LrcScroller() override;

    QQuickItem* list() const { return _list; }
    void attach(QQuickItem* list);
    LrcService* service() const { return _service; }
    void setService(LrcService* service);
    // Runs the rule now (after the list has laid out its delegates).
    void keepInView();

signals:
    void listChanged();
    void serviceChanged();

private:
    void _schedule();
    void _watch();

    QPointer<LrcService> _service;
    QPointer<QQuickItem> _list;
    QPropertyAnimation _animation;
    QList<QMetaObject::Connection> _watchers;
    bool _scheduled = false;
};
