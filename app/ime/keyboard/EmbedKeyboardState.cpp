/*
 * Serves as the QML keyboard item that text fields in its window use as their input provider. The
 * item sits between three parties. The field attaches and sends its value, caret and transform;
 * the current layout state receives them through setTextInputControl; the layout sends edits back
 * through updateEditingValue. Only one layout state exists at a time, built from the list of
 * layouts and replaced in turn by switchLayout. Physical keys reach it through a window event
 * filter that is installed only while the keyboard is shown. A small floating switcher beside the
 * field shows the layout's name whenever the on-screen keys are not drawn.
 */
#include "ime/keyboard/EmbedKeyboardState.h"

#include "ime/keyboard/BaseEmbedTextInputControlState.h"
#include "mongol/MongolTextField.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTimer>

namespace ime {

namespace {

// Width of the floating switcher and its gap from the field and the window edge, in window
// coordinates.
constexpr double switcherWidth = 30;
constexpr double switcherGap = 10;

} // namespace

// The clock is a member so the double-Shift check can read times through it.
EmbedKeyboardState::EmbedKeyboardState(QQuickItem* parent)
    : QQuickItem(parent)
    , _clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

EmbedKeyboardState::~EmbedKeyboardState() {
    // Gives up the window and the event filter first, then disposes the layout state while the
    // keyboard object is still whole.
    _setAssumeControl(false);
    _unregisterKeyHandler();
    _hideLayoutShower();
    if (_layoutState) {
        _layoutState->dispose();
        _layoutState.reset();
    }
    QObject::disconnect(_clientGone);
}

void EmbedKeyboardState::addLayout(EmbedLayout* layout) {
    if (layout)
        _layouts << layout;
}

QQmlListProperty<EmbedLayout> EmbedKeyboardState::layoutsForQml() {
    // Append, count and at are provided; the other list operations are left null.
    return QQmlListProperty<EmbedLayout>(
        this, nullptr,
        [](QQmlListProperty<EmbedLayout>* list, EmbedLayout* layout) {
            static_cast<EmbedKeyboardState*>(list->object)->addLayout(layout);
        },
        [](QQmlListProperty<EmbedLayout>* list) {
            return static_cast<EmbedKeyboardState*>(list->object)->_layouts.size();
        },
        [](QQmlListProperty<EmbedLayout>* list, qsizetype i) {
            return static_cast<EmbedKeyboardState*>(list->object)->_layouts.at(i);
        },
        nullptr);
}

void EmbedKeyboardState::componentComplete() {
    QQuickItem::componentComplete();
    // The first layout is built before the item claims the window, so a field that attaches at
    // once finds a control.
    _build();
    _setAssumeControl(true);
}

void EmbedKeyboardState::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // Scene changes are followed only after completion, because componentComplete installs on the
    // window itself.
    if (change == ItemSceneChange && isComponentComplete())
        _installOn(value.window);
    if (change == ItemVisibleHasChanged && isComponentComplete())
        _followVisibility();
}

void EmbedKeyboardState::_followVisibility() {
    // A page left for another keeps its focused field: the keyboard lets go of the keys while
    // its page is hidden and takes the field back when the page shows again.
    if (!isVisible() && _shown) {
        // hide() clears _hiddenWithPage, so the flag must be set after the call.
        hide();
        _hiddenWithPage = true;
    } else if (isVisible() && _hiddenWithPage) {
        _hiddenWithPage = false;
        if (_client && _client->hasActiveFocus()) {
            // hide() made the control drop its configuration, so the field's configuration is
            // given again before the keys return.
            if (_control && _configuration)
                _control->updateConfig(*_configuration);
            show();
        }
    }
}

void EmbedKeyboardState::_setAssumeControl(bool assume) {
    if (assume == _assumeControl)
        return;
    _assumeControl = assume;
    _installOn(assume ? window() : nullptr);
}

void EmbedKeyboardState::_installOn(QQuickWindow* window) {
    // Leaving a window removes the provider only if it is still this item, and removes the filter
    // before _window changes, because _unregisterKeyHandler works on _window.
    if (_window && _window != window) {
        if (mongol::textInputProvider(_window) == this)
            mongol::setTextInputProvider(_window, nullptr);
        _unregisterKeyHandler();
        QObject::disconnect(_window, nullptr, this, nullptr);
    }
    if (!_assumeControl)
        window = nullptr;
    _window = window;
    if (!window)
        return;
    mongol::setTextInputProvider(window, this);
    // A new window size changes the key geometry, so the grid is rebuilt.
    auto resized = [this] {
        if (_layoutState)
            _layoutState->rebuild();
    };
    connect(window, &QWindow::widthChanged, this, resized);
    connect(window, &QWindow::heightChanged, this, resized);
}

void EmbedKeyboardState::_build() {
    if (_layouts.isEmpty())
        return;
    std::unique_ptr<BaseEmbedTextInputControlState> previous = std::move(_layoutState);
    // The new state is started before the old one is disposed. The old state's
    // unsetTextInputControl then leaves the newly set _control in place.
    _layoutState = _layouts.at(_layoutIndex)->create(*this);
    connect(_layoutState.get(), &BaseEmbedTextInputControlState::keysChanged, this, [this] {
        // A grid that appears or disappears changes the keyboard's height.
        setImplicitHeight(keyboardHeight());
        emit keyboardHeightChanged();
    });
    _layoutState->start();
    if (previous) {
        previous->dispose();
        // QML may still be drawing it during this event.
        previous.release()->deleteLater();
    }
    setImplicitHeight(keyboardHeight());
    emit controlChanged();
    emit keyboardHeightChanged();
}

double EmbedKeyboardState::keyboardHeight() const {
    return _layoutState ? _layoutState->gridHeight() : 0;
}

QSizeF EmbedKeyboardState::windowSize() const {
    if (const QQuickWindow* w = window())
        return QSizeF(w->width(), w->height());
    return {};
}

std::optional<double> EmbedKeyboardState::keysTop() const {
    // Nullopt while there is no window, no drawn grid or no item height. Otherwise the item's top
    // edge in scene coordinates.
    if (!window() || keyboardHeight() <= 0 || height() <= 0)
        return std::nullopt;
    return mapToScene(QPointF(0, 0)).y();
}

// The provider ------------------------------------------------------------------------------

void EmbedKeyboardState::attach(MongolTextField* client, const mongol::InputConfiguration& configuration) {
    // Only the newest field's destruction is watched.
    QObject::disconnect(_clientGone);
    _client = client;
    _configuration = configuration;
    // A field that goes away while served takes the keyboard's attention with it.
    _clientGone = connect(client, &QObject::destroyed, this, [this] {
        if (_shown)
            hide();
        _configuration.reset();
    });
    if (_control)
        _control->updateConfig(configuration);
}

void EmbedKeyboardState::detach(MongolTextField* client) {
    // A detach from a field that is no longer the client is ignored.
    if (client != _client)
        return;
    QObject::disconnect(_clientGone);
    _configuration.reset();
    _client = nullptr;
}

void EmbedKeyboardState::show() {
    _setShown(true);
    // Keys come back only if the last input came from them. Otherwise the switcher is offered.
    if (_preferSoft && _control) {
        _softLayoutShown = true;
        _control->showSoftLayout();
    }
    if (!_control || !_control->softLayoutVisible())
        _showOrRefreshLayoutSwitcher();
    // Unregistering first clears the recorded hardware state before the filter goes back on.
    _unregisterKeyHandler();
    _registerKeyHandler();
    emit stateChanged();
}

void EmbedKeyboardState::hide() {
    _hiddenWithPage = false;
    _unregisterKeyHandler();
    _softLayoutShown = false;
    // The control drops its configuration on hide, and a later attach or show gives it again.
    if (_control) {
        _control->hideSoftLayout();
        _control->detach();
    }
    _setShown(false);
    _hideLayoutShower();
    emit stateChanged();
}

void EmbedKeyboardState::_setShown(bool shown) {
    _shown = shown;
}

void EmbedKeyboardState::setEditingState(const mongol::EditingValue& value) {
    _editingValue = value;
    if (_control)
        _control->setEditingState(value);
}

void EmbedKeyboardState::setCaretRect(const QRectF& rect) {
    _caretRect = rect;
    if (_control)
        _control->setCaretRectAndTransform(rect, _transform);
}

void EmbedKeyboardState::setEditableSizeAndTransform(const QSizeF& size, const QTransform& transform) {
    _transform = transform;
    _editableBoxSize = size;
    if (_control)
        _control->setCaretRectAndTransform(_caretRect, transform);
}

// The layouts' side ---------------------------------------------------------------------------

void EmbedKeyboardState::setTextInputControl(BaseEmbedTextInputControlState* state) {
    // The new control receives every value the keyboard holds, and a keyboard that is not shown
    // leaves it detached.
    if (state == _control)
        return;
    _control = state;
    if (_configuration)
        state->updateConfig(*_configuration);
    if (_softLayoutShown)
        state->showSoftLayout();
    else
        state->hideSoftLayout();
    state->setCaretRectAndTransform(_caretRect, _transform);
    state->setEditingState(_editingValue);
    if (!_shown)
        state->detach();
}

void EmbedKeyboardState::unsetTextInputControl(BaseEmbedTextInputControlState* state) {
    if (state == _control)
        _control = nullptr;
}

void EmbedKeyboardState::updateEditingValue(const mongol::EditingValue& value) {
    _editingValue = value;
    if (_client)
        _client->updateEditingValue(value);
}

bool EmbedKeyboardState::performTextInputAction() {
    // Returns false when the enter key should type a newline instead. For example Newline, None
    // and Unspecified give false, and Search makes the field perform it.
    if (!_configuration || !_client)
        return false;
    const mongol::InputAction action = _configuration->inputAction;
    if (action == mongol::InputAction::None || action == mongol::InputAction::Newline ||
        action == mongol::InputAction::Unspecified)
        return false;
    _client->performAction(action);
    return true;
}

void EmbedKeyboardState::switchLayout() {
    if (_layouts.isEmpty())
        return;
    if (_control && _control->softLayoutVisible())
        _control->hideSoftLayout(); // _softLayoutShown stays: the next layout shows its keys
    if (_control)
        _control->detach();
    _showOrRefreshLayoutSwitcher();
    // Cycles through the layouts, so with 3 layouts index 2 goes to 0.
    _layoutIndex = (_layoutIndex + 1) % int(_layouts.size());
    _build();
}

// The physical keyboard ---------------------------------------------------------------------

void EmbedKeyboardState::_registerKeyHandler() {
    // The flag prevents installing the filter twice.
    if (_window && !_keyHandlerRegistered) {
        _window->installEventFilter(this);
        _keyHandlerRegistered = true;
    }
}

void EmbedKeyboardState::_unregisterKeyHandler() {
    if (_window && _keyHandlerRegistered)
        _window->removeEventFilter(this);
    _keyHandlerRegistered = false;
    // The recorded keys are cleared on every unregister, because releases are not seen while
    // unregistered.
    _hardware.clear();
}

bool EmbedKeyboardState::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _window)
        return QQuickItem::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // The return value decides whether the key event is consumed before it reaches the field.
        const KeyEventInfo info = KeyEventInfo::fromEvent(*static_cast<QKeyEvent*>(event));
        return onKeyEvent(info);
    }
    case QEvent::FocusOut:
        // Key releases that happen elsewhere never reach us.
        _hardware.clear();
        break;
    default:
        break;
    }
    return false;
}

bool EmbedKeyboardState::onKeyEvent(const KeyEventInfo& event) {
    _hardware.record(event);
    // Any physical key hides the on-screen keys and turns off the preference for them.
    if (_softLayoutShown) {
        _softLayoutShown = false;
        if (_control)
            _control->hideSoftLayout();
    }
    _preferSoft = false;
    emit stateChanged();
    _showOrRefreshLayoutSwitcher();
    // A double Shift switches layouts and is not passed on to the layout.
    if (_doubleShift.isDoubleClickShift(event, _hardware, _clock())) {
        switchLayout();
        return true;
    }
    return _control ? _control->onKeyEvent(event) : false;
}

// The floating switcher -----------------------------------------------------------------------

void EmbedKeyboardState::tapKeyboardIcon() {
    _softLayoutShown = true;
    if (_control)
        _control->showSoftLayout();
    // From now on show() brings back the on-screen keys.
    _preferSoft = true;
    _hideLayoutShower();
    emit stateChanged();
}

void EmbedKeyboardState::tapLayoutName() {
    switchLayout();
}

void EmbedKeyboardState::_showOrRefreshLayoutSwitcher() {
    // The request is kept in a flag so _hideLayoutShower can cancel it before the timer fires.
    _switcherRequested = true;
    // After this frame: a hide that comes first cancels it.
    QTimer::singleShot(0, this, [this] {
        if (_switcherRequested)
            _buildKeyboardSwitcherContent();
    });
}

void EmbedKeyboardState::_hideLayoutShower() {
    // switcherChanged is emitted only when a drawn switcher goes away.
    const bool was = _switcherEntry;
    _switcherEntry = false;
    _switcherRequested = false;
    if (was)
        emit switcherChanged();
}

QString EmbedKeyboardState::switcherName() const {
    return _control ? _control->layoutName() : QString();
}

QFont EmbedKeyboardState::switcherFont() const {
    // The theme's small body style, with the line no taller than the letters.
    QFont font(QStringLiteral("OnonSans"));
    font.setPixelSize(12);
    return font;
}

void EmbedKeyboardState::_buildKeyboardSwitcherContent() {
    // The name's advance width sets the switcher's height, so the name can run along its length.
    const double w = QFontMetricsF(switcherFont()).horizontalAdvance(switcherName());
    const QPointF origin = _transform.map(QPointF(0, 0));
    const QPointF corner = _transform.map(QPointF(_editableBoxSize.width(), _editableBoxSize.height()));
    double left = corner.x() + switcherGap;
    // The switcher goes right of the field unless it would pass the window edge. For example a
    // corner at x 350 in a window 380 wide gives 390, so it moves to origin.x − 40.
    if (corner.x() + switcherGap + switcherWidth > windowSize().width())
        left = origin.x() - switcherGap - switcherWidth;
    // Bottom-aligned with the field's lower corner, and never above y 10. For example a name 40
    // wide gives a height of 70, and a corner at y 200 gives a top of 120.
    const double top = std::max(switcherGap, corner.y() - (w + switcherWidth) - switcherGap);
    _switcherRect = QRectF(left, top, switcherWidth, w + switcherWidth);
    _switcherEntry = true;
    emit switcherChanged();
}

} // namespace ime
