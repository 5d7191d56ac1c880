#include "ime/keyboard/CommonMongolLayoutState.h"

#include "ime/keyboard/EmbedTextInput.h"

#include <QTimer>

namespace ime {

namespace {

// Where the keys' top is taken to be before they have been laid out.
constexpr double unlaidKeysTop = 300.0;

} // namespace

CommonMongolLayoutState::CommonMongolLayoutState(EmbedTextInput& keyboard, QString layoutName,
                                                 std::unique_ptr<MenkLayoutConverter> converter,
                                                 QObject* parent)
    : BaseEmbedTextInputControlState(keyboard, std::move(layoutName), parent)
    , _candidate(
          converter ? std::move(converter) : std::make_unique<MenkLayoutConverter>(),
          [this](const QString& text) { insertIntoField(text); },
          [&keyboard] { return keyboard.keysTop().value_or(unlaidKeysTop); },
          [&keyboard] { return keyboard.windowSize(); }, this) {}

void CommonMongolLayoutState::start() {
    BaseEmbedTextInputControlState::start();
    _candidate.setCaretPoint(_caretPoint);
}

void CommonMongolLayoutState::dispose() {
    BaseEmbedTextInputControlState::dispose();
    _candidate.dismiss();
}

void CommonMongolLayoutState::setEditingState(const mongol::EditingValue& value) {
    // The field may announce values of its own while a consumed key is still down; the
    // layout's value is the one that counts until the key comes up.
    if (_hardKeyPending)
        return;
    BaseEmbedTextInputControlState::setEditingState(value);
}

void CommonMongolLayoutState::insert(const QString& text) {
    if (const std::optional<QString> result = _candidate.convertInsert(text))
        insertIntoField(*result);
}

bool CommonMongolLayoutState::backspace() {
    if (_candidate.backspace())
        return true;
    BaseEmbedTextInputControlState::backspace();
    return true;
}

void CommonMongolLayoutState::showSoftLayout() {
    BaseEmbedTextInputControlState::showSoftLayout();
    // The panel goes above the keys, which have their place only after the next frame.
    QTimer::singleShot(0, this, [this] {
        if (softLayoutVisible())
            _candidate.setSoftMode(true);
    });
}

void CommonMongolLayoutState::hideSoftLayout() {
    BaseEmbedTextInputControlState::hideSoftLayout();
    _candidate.setSoftMode(false);
}

void CommonMongolLayoutState::setCaretRectAndTransform(const QRectF& rect, const QTransform& transform) {
    BaseEmbedTextInputControlState::setCaretRectAndTransform(rect, transform);
    _candidate.setCaretPoint(_caretPoint);
    _candidate.setCaretSize(std::max(rect.width(), rect.height()));
}

void CommonMongolLayoutState::detach() {
    BaseEmbedTextInputControlState::detach();
    _candidate.dismiss();
}

void CommonMongolLayoutState::performEnter() {
    // Pending letters go into the field first, as with the physical Enter: the field's action
    // must not run on a word that is still in the candidate bar.
    if (!_candidate.logic().layoutText().isEmpty()) {
        if (const std::optional<QString> pending = _candidate.convertInsert(QStringLiteral("\n")))
            insertIntoField(*pending);
        return;
    }
    if (_keyboard.performTextInputAction())
        return;
    if (const std::optional<QString> text = _candidate.convertInsert(QStringLiteral("\n")))
        insertIntoField(*text);
}

bool CommonMongolLayoutState::onKeyEvent(const KeyEventInfo& event) {
    const QHash<int, Case>& printable = printableAsciiKeys();
    const auto found = printable.constFind(event.key);
    const HardwareKeyboardState& keys = _keyboard.hardwareKeyboard();
    if (event.isDown() && found != printable.cend() &&
        (!keys.isPressOtherThanShiftAndPrintableAsciiKeys() || keys.isBackspacePressed())) {
        _hardKeyPending = true;
        const QString ch = found->character(keys.isUppercase());
        insert(punctuationMap().value(ch, ch));
        return true;
    }
    if (event.isBackspace() && !event.isUp()) {
        const bool used = _candidate.backspace();
        if (used)
            _hardKeyPending = true;
        return used;
    }
    if (event.isEscape() && _candidate.isShown() && event.isDown()) {
        _candidate.dismiss();
        return true;
    }
    if (event.isDown() && event.isEnter()) {
        const std::optional<QString> text = _candidate.convertInsert(QStringLiteral("\n"));
        if (text == QStringLiteral("\n"))
            return BaseEmbedTextInputControlState::onKeyEvent(event);
        if (text)
            insertIntoField(*text);
        return true;
    }
    if (event.isUp() && _hardKeyPending) {
        _hardKeyPending = false;
        _keyboard.updateEditingValue(_editingValue);
        return true;
    }
    return BaseEmbedTextInputControlState::onKeyEvent(event);
}

} // namespace ime
