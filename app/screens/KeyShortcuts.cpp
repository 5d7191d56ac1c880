#include "screens/KeyShortcuts.h"

#include "kit/Navigator.h"
#include "mongol/MenkExport.h"
#include "playback/PlayService.h"
#include "shell/FrameUtil.h"
#include "shell/TaveloPage.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <chrono>

#include "screens/ScreensLog.h"

namespace {

// The page is built a moment after the route changes; it is looked for this long.
constexpr int searchFocusInterval = 20;
constexpr int searchFocusTries = 100;

// A field takes the system's input method, or, while the embedded keyboard serves it, not.
bool isTextField(const QQuickItem* item) {
    return item &&
           (item->flags().testFlag(QQuickItem::ItemAcceptsInputMethod) || item->inherits("MongolTextField") ||
            item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

// A control the user reached by Tab (or a click that focuses): it keeps its own keys.
bool isFocusedControl(const QQuickItem* item, const QQuickWindow& window) {
    return item && item != window.contentItem() && item->activeFocusOnTab();
}

bool isButton(const QQuickItem* item) {
    return item->metaObject()->indexOfSignal("clicked()") >= 0 ||
           item->metaObject()->indexOfSignal("tapped()") >= 0;
}

bool isSlider(const QQuickItem* item) {
    return item->metaObject()->indexOfProperty("stepSize") >= 0;
}

QQuickItem* findVisible(QQuickItem* item, const QString& name) {
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

KeyShortcuts::KeyShortcuts(QQuickWindow& window, PlayService& service, FrameUtil& frame,
                           kit::Navigator& navigator, const MenkExport& exporter, QObject* parent)
    : QObject(parent)
    , _window(window)
    , _service(service)
    , _frame(frame)
    , _navigator(navigator)
    , _exporter(exporter) {
    _searchFocus.setInterval(searchFocusInterval);
    connect(&_searchFocus, &QTimer::timeout, this, &KeyShortcuts::_focusSearchField);
    _window.installEventFilter(this);
}

bool KeyShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &_window && event->type() == QEvent::KeyPress && _handle(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

bool KeyShortcuts::_handle(const QKeyEvent& key) {
    QQuickItem* focus = _window.activeFocusItem();
    if (isTextField(focus))
        return false;
    if (key.matches(QKeySequence::Copy))
        return _copyFocused();
    if (_navigator.dialogCount() > 0)
        return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool control = isFocusedControl(focus, _window);
    if (modifiers == Qt::NoModifier) {
        switch (key.key()) {
        case Qt::Key_Space:
            if (control && isButton(focus))
                return false;
            _service.playOrPauseNow();
            return true;
        case Qt::Key_Right:
        case Qt::Key_Left:
            if (control && isSlider(focus))
                return false;
            _seekBy(key.key() == Qt::Key_Right ? seekStepSeconds : -seekStepSeconds);
            return true;
        default:
            return false;
        }
    }
    if (modifiers != Qt::ControlModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Right:
        _service.playNext();
        return true;
    case Qt::Key_Left:
        _service.playPrevious();
        return true;
    case Qt::Key_Up:
        _changeVolume(volumeStep);
        return true;
    case Qt::Key_Down:
        _changeVolume(-volumeStep);
        return true;
    case Qt::Key_F:
        _openSearch();
        return true;
    default:
        return false;
    }
}

bool KeyShortcuts::_copyFocused() const {
    for (QQuickItem* item = _window.activeFocusItem(); item; item = item->parentItem()) {
        const QString text = item->property("copyText").toString();
        if (!text.isEmpty()) {
            _exporter.copy(text);
            return true;
        }
    }
    return false;
}

void KeyShortcuts::_openSearch() {
    if (_navigator.currentPath() != TaveloTab::search.page().path())
        _frame.onDestinationClick(TaveloTab::search.position());
    _searchFocusTries = 0;
    _focusSearchField();
}

void KeyShortcuts::_focusSearchField() {
    QQuickItem* field = findVisible(_window.contentItem(), QStringLiteral("searchField"));
    if (field && _navigator.currentPath() == TaveloTab::search.page().path()) {
        _searchFocus.stop();
        field->forceActiveFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (++_searchFocusTries >= searchFocusTries) {
        _searchFocus.stop();
        qCInfo(lcScreens) << "the search page did not show its field";
        return;
    }
    _searchFocus.start();
}

void KeyShortcuts::_seekBy(int seconds) {
    using std::chrono::microseconds;
    const microseconds moved = _service.position() + std::chrono::seconds(seconds);
    _service.seek(std::clamp(moved, microseconds(0), _service.duration()));
}

void KeyShortcuts::_changeVolume(double step) {
    _service.setVolume(std::clamp(_service.volume() + step, 0.0, 1.0));
}
