/*
 * Holds the editing state and on-screen key grid that every keyboard layout shares, plus two pure
 * functions that compute an edited value. The keyboard pushes configuration, field value, caret
 * and visibility into a state through the virtual setters. Key presses from QML or hardware then
 * edit the local value and send each result back with updateEditingValue. start() and dispose()
 * attach the state to the keyboard and detach it, and subclasses decide through typeText what a
 * key's text means.
 */
#include "ime/keyboard/BaseEmbedTextInputControlState.h"

#include "ime/keyboard/EmbedTextInput.h"

namespace ime {

namespace editing {

// Replaces the range from selectionStart to selectionEnd with text and puts the caret after it.
// For example "abcd" with a selection of 1..3 and text "X" gives "aXd" with the caret at 2.
// Without a valid selection it returns nullopt.
std::optional<mongol::EditingValue> inserted(const mongol::EditingValue& value, const QString& text) {
    if (!value.hasValidSelection())
        return std::nullopt;
    const int start = value.selectionStart();
    const int caret = start + int(text.size());
    return mongol::EditingValue{value.text.left(start) + text + value.text.mid(value.selectionEnd()), caret,
                                caret};
}

std::optional<mongol::EditingValue> backspaced(const mongol::EditingValue& value) {
    if (!value.hasValidSelection())
        return std::nullopt;
    const int start = value.selectionStart();
    const int end = value.selectionEnd();
    // A non-empty selection is deleted as a whole. Otherwise one unit before the caret goes, and a
    // caret at 0 returns the value unchanged.
    if (start != end)
        return mongol::EditingValue{value.text.left(start) + value.text.mid(end), start, start};
    if (start == 0)
        return mongol::EditingValue{value.text, 0, 0};
    // Menk glyph codes are single code units: one unit is one letter.
    return mongol::EditingValue{value.text.left(start - 1) + value.text.mid(start), start - 1, start - 1};
}

} // namespace editing

BaseEmbedTextInputControlState::BaseEmbedTextInputControlState(EmbedTextInput& keyboard, QString layoutName,
                                                               QObject* parent)
    : QObject(parent)
    , _keyboard(keyboard)
    , _layoutName(std::move(layoutName)) {}

// The _attached check skips unsetTextInputControl when dispose() has already let go of the
// keyboard.
BaseEmbedTextInputControlState::~BaseEmbedTextInputControlState() {
    if (_attached)
        _keyboard.unsetTextInputControl(this);
}

void BaseEmbedTextInputControlState::start() {
    _attached = true;
    _keyboard.setTextInputControl(this);
}

void BaseEmbedTextInputControlState::dispose() {
    _attached = false;
    _keyboard.unsetTextInputControl(this);
}

void BaseEmbedTextInputControlState::updateConfig(const mongol::InputConfiguration& configuration) {
    _configuration = configuration;
    // The enter key's look depends on the configuration's inputAction, so a drawn grid is rebuilt.
    if (_softLayoutVisible)
        rebuild();
}

void BaseEmbedTextInputControlState::setEditingState(const mongol::EditingValue& value) {
    _editingValue = value;
}

void BaseEmbedTextInputControlState::setCaretRectAndTransform(const QRectF& rect,
                                                              const QTransform& transform) {
    // Only the caret rectangle's bottom-right corner is kept, mapped through the transform.
    _caretPoint = transform.map(rect.bottomRight());
}

void BaseEmbedTextInputControlState::showSoftLayout() {
    // The early returns skip a rebuild and keysChanged when visibility does not change.
    if (_softLayoutVisible)
        return;
    _softLayoutVisible = true;
    rebuild();
}

void BaseEmbedTextInputControlState::hideSoftLayout() {
    if (!_softLayoutVisible)
        return;
    _softLayoutVisible = false;
    rebuild();
}

void BaseEmbedTextInputControlState::detach() {
    // Only drops the configuration. The grid is not rebuilt, so the enter key keeps its look until
    // the next rebuild.
    _configuration.reset();
}

void BaseEmbedTextInputControlState::insert(const QString& text) {
    insertIntoField(text);
}

void BaseEmbedTextInputControlState::insertIntoField(const QString& text) {
    // Does nothing without a valid selection. Otherwise the local value is updated first and then
    // pushed to the keyboard, so both hold the same value.
    const std::optional<mongol::EditingValue> value = editing::inserted(_editingValue, text);
    if (!value)
        return;
    _editingValue = *value;
    _keyboard.updateEditingValue(_editingValue);
}

bool BaseEmbedTextInputControlState::backspace() {
    const std::optional<mongol::EditingValue> value = editing::backspaced(_editingValue);
    if (value) {
        _editingValue = *value;
        _keyboard.updateEditingValue(_editingValue);
    }
    // Returns true even when there was no valid selection and nothing was sent.
    return true;
}

void BaseEmbedTextInputControlState::performEnter() {
    // The field's own action takes precedence. insert is virtual, so the newline is typed the way
    // the current layout types text.
    if (_keyboard.performTextInputAction())
        return;
    insert(QStringLiteral("\n"));
}

bool BaseEmbedTextInputControlState::onKeyEvent(const KeyEventInfo& event) {
    if (event.isDown() && event.isEnter()) {
        performEnter();
        return true;
    }
    return false;
}

QVariantList BaseEmbedTextInputControlState::keysForQml() const {
    return keyGridForQml(_keys);
}

double BaseEmbedTextInputControlState::gridWidth() const {
    return KeyboardGeometry::of(_keyboard.windowSize()).width;
}

double BaseEmbedTextInputControlState::gridHeight() const {
    // A hidden grid reports zero height, and the keyboard uses that as its own height.
    return _softLayoutVisible ? KeyboardGeometry::of(_keyboard.windowSize()).height() : 0;
}

void BaseEmbedTextInputControlState::rebuild() {
    if (_softLayoutVisible) {
        KeyGridInput input;
        input.menk = isMenk();
        input.page = _layoutType;
        input.upperCase = _upperCase;
        input.letters = _letters;
        input.layoutName = _layoutName;
        input.geometry = KeyboardGeometry::of(_keyboard.windowSize());
        input.enter = EnterKeyLook::forAction(_configuration ? std::optional(_configuration->inputAction)
                                                             : std::nullopt);
        _keys = buildKeyGrid(input);
    } else {
        _keys.clear();
    }
    // keysChanged is emitted in both branches because every grid-dependent property notifies
    // through it.
    emit keysChanged();
}

void BaseEmbedTextInputControlState::pressKey(int index) {
    if (index < 0 || index >= _keys.size())
        return;
    // A copy, because typeText and rebuild can replace _keys while the key is still in use.
    const KeyDef key = _keys.at(index);
    switch (key.kind) {
    case KeyKind::character:
        typeText(key.label);
        // Any upper-case letter, digit or sign ends a one-shot Caps.
        if (_upperCase && key.label == key.label.toUpper()) {
            _upperCase = false;
            rebuild();
        }
        return;
    case KeyKind::space:
        typeText(QStringLiteral(" "));
        return;
    case KeyKind::gap:
        return;
    case KeyKind::page:
    case KeyKind::icon:
        break;
    }
    // Only page and icon keys reach this switch, and they are handled by their action.
    switch (key.action) {
    case KeyAction::caps:
        _upperCase = !_upperCase;
        rebuild();
        break;
    case KeyAction::backspace:
        backspace();
        break;
    case KeyAction::letterPage:
        // From punctuation1 or punctuation2 this returns to letters, and from letters it goes to
        // punctuation1.
        _layoutType = _layoutType == EnglishLayoutType::letter ? EnglishLayoutType::punctuation1
                                                               : EnglishLayoutType::letter;
        rebuild();
        break;
    case KeyAction::punctuationPage:
        // Toggles between the two punctuation pages, and from letters it goes to punctuation1.
        _layoutType = _layoutType == EnglishLayoutType::punctuation1 ? EnglishLayoutType::punctuation2
                                                                     : EnglishLayoutType::punctuation1;
        rebuild();
        break;
    case KeyAction::language:
        // This state is replaced by the next layout's: nothing may touch it afterwards.
        _keyboard.switchLayout();
        break;
    case KeyAction::enter:
        performEnter();
        break;
    case KeyAction::type:
        break;
    }
}

void BaseEmbedTextInputControlState::longPressKey(int index) {
    if (index < 0 || index >= _keys.size() || _keys.at(index).kind != KeyKind::character)
        return;
    const QString label = _keys.at(index).label;
    // Types the other case of the label, so "a" gives "A" and "A" gives "a". A label with no case,
    // such as "1", is typed unchanged by toLower.
    typeText(label == label.toUpper() ? label.toLower() : label.toUpper());
}

} // namespace ime
