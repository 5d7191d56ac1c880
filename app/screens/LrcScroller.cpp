#include "screens/LrcScroller.h"

#include <QEasingCurve>
#include <QQuickItem>

#include <algorithm>

namespace {

// ListView.Beginning
constexpr int positionBeginning = 0;
constexpr int scrollMs = 200;

int indexAt(QQuickItem* list, qreal x, qreal y) {
    int index = -1;
    QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, x), Q_ARG(qreal, y));
    return index;
}

} // namespace

std::optional<LrcScroller::Target> LrcScroller::target(int count, int current, int firstVisible,
                                                       int lastVisible) {
    if (count <= 0 || firstVisible < 0 || lastVisible < firstVisible)
        return std::nullopt;
    const int a = std::clamp(current, 0, count - 1);
    const int half = (lastVisible - firstVisible + 1) / 2;
    const bool pastStart = firstVisible != 0 || a > half;
    const bool beforeEnd = lastVisible != count - 1 || a < lastVisible - half;
    if (!pastStart || !beforeEnd)
        return std::nullopt;
    if (a < half)
        return Target{0, 0};
    if (count - a < half)
        return Target{count - 1, 1};
    return Target{a, 0.5};
}

LrcScroller::LrcScroller(QObject* parent)
    : QObject(parent) {
    _animation.setPropertyName("contentX");
    _animation.setDuration(scrollMs);
    _animation.setEasingCurve(QEasingCurve::Linear);
}

LrcScroller::~LrcScroller() {
    attach(nullptr);
}

void LrcScroller::attach(QQuickItem* list) {
    if (list == _list)
        return;
    _animation.stop();
    _animation.setTargetObject(list);
    _list = list;
    emit listChanged();
    _watch();
}

void LrcScroller::setService(LrcService* service) {
    if (service == _service)
        return;
    _service = service;
    emit serviceChanged();
    _watch();
}

void LrcScroller::_watch() {
    for (const QMetaObject::Connection& watcher : std::as_const(_watchers))
        disconnect(watcher);
    _watchers.clear();
    if (!_list || !_service)
        return;
    _watchers << connect(_service, &LrcService::linesChanged, this, &LrcScroller::_schedule)
              << connect(_service, &LrcService::currentLineChanged, this, &LrcScroller::_schedule)
              << connect(_list, &QQuickItem::widthChanged, this, &LrcScroller::_schedule);
    _schedule();
}

void LrcScroller::_schedule() {
    // After the view's own bindings have taken the new lines, before the next frame.
    if (_scheduled)
        return;
    _scheduled = true;
    QMetaObject::invokeMethod(this, &LrcScroller::keepInView, Qt::QueuedConnection);
}

void LrcScroller::keepInView() {
    _scheduled = false;
    QQuickItem* list = _list;
    if (!list || !_service || list->width() <= 0)
        return;
    QMetaObject::invokeMethod(list, "forceLayout");
    const int count = list->property("count").toInt();
    if (count <= 0)
        return;
    const qreal width = list->width();
    const qreal middle = list->height() / 2;
    const qreal from = list->property("contentX").toReal();
    const int first = indexAt(list, from + 0.5, middle);
    if (first < 0)
        return;
    int last = indexAt(list, from + width - 0.5, middle);
    if (last < 0)
        last = count - 1; // the lines end before the view does
    const std::optional<Target> goal = target(count, std::max(_service->currentIndex(), 0), first, last);
    if (!goal)
        return;

    // Where the line's leading edge is, found by laying the list out around it.
    _animation.stop();
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, goal->index),
                              Q_ARG(int, positionBeginning));
    qreal to = list->property("contentX").toReal();
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, goal->index));
    // The last line goes to the trailing edge whole: with its leading edge there, as a plain
    // alignment of 1 would put it, the line being sung would sit just outside the view.
    if (item)
        to = goal->alignment >= 1 ? item->x() + item->width() - width : item->x() - goal->alignment * width;
    const qreal origin = list->property("originX").toReal();
    const qreal end = origin + std::max<qreal>(0, list->property("contentWidth").toReal() - width);
    to = std::clamp(to, origin, end);
    list->setProperty("contentX", from);
    if (qFuzzyCompare(from + 1, to + 1))
        return;
    _animation.setStartValue(from);
    _animation.setEndValue(to);
    _animation.start();
}
