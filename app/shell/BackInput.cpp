#include "shell/BackInput.h"

#include "kit/Navigator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The top-most open panel or menu of `window` that closes on Escape (tooltips aside): the
// window's popups are drawn in its overlay, newest last.
QObject* escapablePopup(QObject* window) {
    auto* quickWindow = qobject_cast<QQuickWindow*>(window);
    if (!quickWindow)
        return nullptr;
    for (QQuickItem* layer : quickWindow->contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        const QList<QQuickItem*> items = layer->childItems();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            QObject* popup = (*it)->parent();
            if (!(*it)->isVisible() || !popup || !popup->inherits("QQuickPopup") ||
                popup->inherits("QQuickToolTip") || !popup->property("opened").toBool())
                continue;
            constexpr int closeOnEscape = 0x10; // Popup.CloseOnEscape
            if (popup->property("closePolicy").toInt() & closeOnEscape)
                return popup;
        }
    }
    return nullptr;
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
