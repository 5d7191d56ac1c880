#include "shell/BackInput.h"

#include "kit/Navigator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The top-most open panel or menu of `window` that closes on Escape (tooltips aside). The
// window's popups are items of its overlay, stacked by their z and then by their order there.
QObject* escapablePopup(QObject* window) {
    auto* quickWindow = qobject_cast<QQuickWindow*>(window);
    if (!quickWindow)
        return nullptr;
    QObject* top = nullptr;
    qreal topZ = 0;
    for (QQuickItem* layer : quickWindow->contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem* item : layer->childItems()) {
            QObject* popup = item->parent();
            if (!item->isVisible() || !popup || !popup->inherits("QQuickPopup") ||
                popup->inherits("QQuickToolTip") || !popup->property("opened").toBool())
                continue;
            constexpr int closeOnEscape = 0x10; // Popup.CloseOnEscape
            if (!(popup->property("closePolicy").toInt() & closeOnEscape))
                continue;
            if (!top || item->z() >= topZ) {
                top = popup;
                topZ = item->z();
            }
        }
    }
    return top;
}

} // namespace

BackInput::BackInput(kit::Navigator* navigator, QObject* parent)
    : QObject(parent)
    , _navigator(navigator) {}

bool BackInput::isBack(const QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        return static_cast<const QMouseEvent*>(event)->button() == Qt::BackButton;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return key->key() == Qt::Key_Back ||
               (key->key() == Qt::Key_Left && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier);
    }
    return false;
}

bool BackInput::isEscape(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // A held key closes one layer, not every layer its repeats reach.
    return key->key() == Qt::Key_Escape && !key->isAutoRepeat() &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool BackInput::eventFilter(QObject* watched, QEvent* event) {
    // The window it watches outlives the run: once the run has closed the navigator, nothing.
    if (!_navigator)
        return QObject::eventFilter(watched, event);
    if (isBack(event)) {
        _navigator->backInput();
        return true;
    }
    if (isEscape(event)) {
        // One layer per press: a panel or menu first, then the top dialog. An Escape that closes
        // nothing goes on to the item that has the focus.
        if (QObject* popup = escapablePopup(watched)) {
            QMetaObject::invokeMethod(popup, "close");
            return true;
        }
        if (_navigator->escape())
            return true;
    }
    return QObject::eventFilter(watched, event);
}
