#pragma once

#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

class LrcService;
class QQuickItem;

// Keeps the line being sung in view in the sideways lyrics list: whenever the lines or the
// current line change, and the current line is not comfortably inside the visible lines, the
// list scrolls (200 ms, linear) so that it stands at the start, the middle or the end.
// Sits inside the lyrics list it scrolls:
//   LrcScroller { list: list }
class LrcScroller : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The ListView to keep scrolled; null detaches.
    Q_PROPERTY(QQuickItem* list READ list WRITE attach NOTIFY listChanged)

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

    // Follows `service` (the registered one when null).
    explicit LrcScroller(LrcService* service = nullptr, QObject* parent = nullptr);
    ~LrcScroller() override;

    QQuickItem* list() const { return _list; }
    void attach(QQuickItem* list);
    // Runs the rule now (after the list has laid out its delegates).
    void keepInView();

signals:
    void listChanged();

private:
    void _schedule();

    QPointer<LrcService> _service;
    QPointer<QQuickItem> _list;
    QPropertyAnimation _animation;
    QList<QMetaObject::Connection> _watchers;
    bool _scheduled = false;
};
