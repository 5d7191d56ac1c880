#include "shell/BackInput.h"

#include "kit/Navigator.h"

#include <QKeyEvent>
#include <QMouseEvent>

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

bool BackInput::eventFilter(QObject* watched, QEvent* event) {
    if (!isBack(event))
        return QObject::eventFilter(watched, event);
    _navigator->backPage();
    return true;
}
