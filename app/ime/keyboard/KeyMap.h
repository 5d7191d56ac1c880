#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <limits>

class QKeyEvent;

// The physical keyboard as the embedded keyboard reads it. A physical key is named by the Qt
// key its unshifted press gives (Shift+2 is still the key Qt::Key_2), so that the table below
// and the pressed-key state do not depend on the case typed.
namespace ime {

// The two characters of one key: with Shift or Caps Lock, and without.
struct Case {
    QString upper;
    QString lower;
    const QString& character(bool uppercase) const { return uppercase ? upper : lower; }
};

// The 48 keys that type a printable ASCII character, built once.
const QHash<int, Case>& printableAsciiKeys();
// The physical key of a Qt key: the shifted signs of the US layout give their unshifted key.
int physicalKeyOf(int qtKey);

struct KeyEventInfo {
    enum class Kind { down, repeat, up };
    Kind kind = Kind::down;
    int key = 0; // physical
    QString text;
    bool shiftModifier = false;
    bool otherModifier = false; // Ctrl, Alt or Meta held

    bool isDown() const { return kind == Kind::down; }
    bool isUp() const { return kind == Kind::up; }
    bool isEnter() const;
    bool isEscape() const;
    bool isBackspace() const;
    bool isShift() const;

    static KeyEventInfo fromEvent(const QKeyEvent& event);
};

// Which keys are held, followed from the key events the keyboard sees.
class HardwareKeyboardState {
public:
    void record(const KeyEventInfo& event);
    void clear();

    bool isShiftPressed() const;
    // Caps Lock on, or a Shift held (Caps Lock with Shift still gives upper case).
    bool isUppercase() const { return _capsLock || isShiftPressed(); }
    bool isBackspacePressed() const;
    // Some held key is neither a Shift nor a key of printableAsciiKeys (Ctrl, Alt, ...).
    bool isPressOtherThanShiftAndPrintableAsciiKeys() const;
    qsizetype pressedCount() const { return _pressed.size(); }

private:
    QSet<int> _pressed;
    bool _modifierHeld = false;
    bool _capsLock = false;
};

// Two presses of Shift alone less than 500 ms apart. A successful test keeps the first time,
// so a third press within 500 ms of the first switches again.
class DoubleShiftDetector {
public:
    static constexpr qint64 intervalMs = 500;
    bool isDoubleClickShift(const KeyEventInfo& event, const HardwareKeyboardState& keys, qint64 nowMs);

private:
    qint64 _last = std::numeric_limits<qint64>::min() / 2;
};

} // namespace ime
