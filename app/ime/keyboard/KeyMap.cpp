#include "ime/keyboard/KeyMap.h"

#include <QKeyEvent>

namespace ime {

const QHash<int, Case>& printableAsciiKeys() {
    static const QHash<int, Case> keys = [] {
        QHash<int, Case> table;
        for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) {
            const QChar upper(u'A' + (k - Qt::Key_A));
            table.insert(k, {QString(upper), QString(upper.toLower())});
        }
        const char16_t* shifted = u")!@#$%^&*(";
        for (int d = 0; d <= 9; ++d)
            table.insert(Qt::Key_0 + d, {QString(QChar(shifted[d])), QString(QChar(u'0' + d))});
        const struct {
            int key;
            char16_t upper;
            char16_t lower;
        } signs[] = {
            {Qt::Key_Minus, u'_', u'-'},       {Qt::Key_Equal, u'+', u'='},
            {Qt::Key_BracketLeft, u'{', u'['}, {Qt::Key_BracketRight, u'}', u']'},
            {Qt::Key_Backslash, u'|', u'\\'},  {Qt::Key_Semicolon, u':', u';'},
            {Qt::Key_Apostrophe, u'"', u'\''}, {Qt::Key_QuoteLeft, u'~', u'`'},
            {Qt::Key_Comma, u'<', u','},       {Qt::Key_Period, u'>', u'.'},
            {Qt::Key_Slash, u'?', u'/'},       {Qt::Key_Space, u' ', u' '},
        };
        for (const auto& sign : signs)
            table.insert(sign.key, {QString(QChar(sign.upper)), QString(QChar(sign.lower))});
        return table;
    }();
    return keys;
}

int physicalKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Exclam:
        return Qt::Key_1;
    case Qt::Key_At:
        return Qt::Key_2;
    case Qt::Key_NumberSign:
        return Qt::Key_3;
    case Qt::Key_Dollar:
        return Qt::Key_4;
    case Qt::Key_Percent:
        return Qt::Key_5;
    case Qt::Key_AsciiCircum:
        return Qt::Key_6;
    case Qt::Key_Ampersand:
        return Qt::Key_7;
    case Qt::Key_Asterisk:
        return Qt::Key_8;
    case Qt::Key_ParenLeft:
        return Qt::Key_9;
    case Qt::Key_ParenRight:
        return Qt::Key_0;
    case Qt::Key_Underscore:
        return Qt::Key_Minus;
    case Qt::Key_Plus:
        return Qt::Key_Equal;
    case Qt::Key_BraceLeft:
        return Qt::Key_BracketLeft;
    case Qt::Key_BraceRight:
        return Qt::Key_BracketRight;
    case Qt::Key_Bar:
        return Qt::Key_Backslash;
    case Qt::Key_Colon:
        return Qt::Key_Semicolon;
    case Qt::Key_QuoteDbl:
        return Qt::Key_Apostrophe;
    case Qt::Key_AsciiTilde:
        return Qt::Key_QuoteLeft;
    case Qt::Key_Less:
        return Qt::Key_Comma;
    case Qt::Key_Greater:
        return Qt::Key_Period;
    case Qt::Key_Question:
        return Qt::Key_Slash;
    case Qt::Key_Enter:
        return Qt::Key_Return;
    case Qt::Key_Backtab:
        return Qt::Key_Tab;
    default:
        return qtKey;
    }
}

bool KeyEventInfo::isEnter() const {
    return key == Qt::Key_Return;
}

bool KeyEventInfo::isEscape() const {
    return key == Qt::Key_Escape;
}

bool KeyEventInfo::isBackspace() const {
    return key == Qt::Key_Backspace;
}

bool KeyEventInfo::isShift() const {
    return key == Qt::Key_Shift;
}

KeyEventInfo KeyEventInfo::fromEvent(const QKeyEvent& event) {
    KeyEventInfo info;
    if (event.type() == QEvent::KeyRelease)
        info.kind = Kind::up;
    else
        info.kind = event.isAutoRepeat() ? Kind::repeat : Kind::down;
    info.key = physicalKeyOf(event.key());
    info.text = event.text();
    info.shiftModifier = event.modifiers() & Qt::ShiftModifier;
    info.otherModifier = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return info;
}

void HardwareKeyboardState::record(const KeyEventInfo& event) {
    if (event.isUp())
        _pressed.remove(event.key);
    else
        _pressed.insert(event.key);
    _modifierHeld = event.otherModifier && !event.isUp();
    // Qt tells nothing of Caps Lock itself: a letter typed in the case Shift does not explain
    // shows it.
    if (!event.isUp() && event.key >= Qt::Key_A && event.key <= Qt::Key_Z && event.text.size() == 1 &&
        event.text.front().isLetter())
        _capsLock = event.text.front().isUpper() != event.shiftModifier;
}

void HardwareKeyboardState::clear() {
    _pressed.clear();
    _modifierHeld = false;
}

bool HardwareKeyboardState::isShiftPressed() const {
    return _pressed.contains(Qt::Key_Shift);
}

bool HardwareKeyboardState::isBackspacePressed() const {
    return _pressed.contains(Qt::Key_Backspace);
}

bool HardwareKeyboardState::isPressOtherThanShiftAndPrintableAsciiKeys() const {
    if (_modifierHeld)
        return true;
    const QHash<int, Case>& printable = printableAsciiKeys();
    return std::any_of(_pressed.cbegin(), _pressed.cend(),
                       [&](int key) { return key != Qt::Key_Shift && !printable.contains(key); });
}

bool DoubleShiftDetector::isDoubleClickShift(const KeyEventInfo& event, const HardwareKeyboardState& keys,
                                             qint64 nowMs) {
    if (!event.isDown() || !event.isShift() || keys.pressedCount() != 1)
        return false;
    if (nowMs - _last < intervalMs)
        return true;
    _last = nowMs;
    return false;
}

} // namespace ime
