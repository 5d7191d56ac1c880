#pragma once

#include "ime/keyboard/KeyGrid.h"
#include "ime/keyboard/KeyMap.h"
#include "mongol/MongolTextInput.h"

#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ime {

class EmbedTextInput;

// The state every layout shares: its copy of the field's value, where the caret is, whether
// its keys are drawn, and the key grid it draws. A layout attaches itself to the keyboard when
// it starts and lets go when it is disposed.
class BaseEmbedTextInputControlState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the keyboard from its layouts")
    Q_PROPERTY(QString layoutName READ layoutName CONSTANT)
    Q_PROPERTY(bool softLayoutVisible READ softLayoutVisible NOTIFY keysChanged)
    Q_PROPERTY(QVariantList keys READ keysForQml NOTIFY keysChanged)
    Q_PROPERTY(double gridWidth READ gridWidth NOTIFY keysChanged)
    Q_PROPERTY(double gridHeight READ gridHeight NOTIFY keysChanged)
    Q_PROPERTY(bool upperCase READ upperCase NOTIFY keysChanged)
    Q_PROPERTY(int page READ pageIndex NOTIFY keysChanged)
    // Taps between the keys go nowhere on the Mongolian layout.
    Q_PROPERTY(bool absorbsGaps READ absorbsGaps CONSTANT)

public:
    BaseEmbedTextInputControlState(EmbedTextInput& keyboard, QString layoutName, QObject* parent = nullptr);
    ~BaseEmbedTextInputControlState() override;

    // The layout's start: attaches to the keyboard.
    virtual void start();
    // The layout's end: lets go of the keyboard.
    virtual void dispose();

    virtual void updateConfig(const mongol::InputConfiguration& configuration);
    virtual void setEditingState(const mongol::EditingValue& value);
    virtual void setCaretRectAndTransform(const QRectF& rect, const QTransform& transform);
    virtual void showSoftLayout();
    virtual void hideSoftLayout();
    virtual void detach();
    virtual void insert(const QString& text);
    virtual bool backspace();
    virtual void performEnter();
    virtual bool onKeyEvent(const KeyEventInfo& event);
    virtual bool absorbsGaps() const { return false; }

    QString layoutName() const { return _layoutName; }
    bool softLayoutVisible() const { return _softLayoutVisible; }
    const mongol::EditingValue& editingValue() const { return _editingValue; }
    QPointF caretPoint() const { return _caretPoint; }
    const std::optional<mongol::InputConfiguration>& configuration() const { return _configuration; }
    EnglishLayoutType layoutType() const { return _layoutType; }
    int pageIndex() const { return int(_layoutType); }
    bool upperCase() const { return _upperCase; }

    // The key grid as drawn now (empty while the keys are hidden).
    const QList<KeyDef>& keys() const { return _keys; }
    QVariantList keysForQml() const;
    double gridWidth() const;
    double gridHeight() const;
    // Rebuilds the grid, for a new window size or a new page.
    void rebuild();

    // Presses on the on-screen keys, by index into keys().
    Q_INVOKABLE void pressKey(int index);
    Q_INVOKABLE void longPressKey(int index);

signals:
    void keysChanged();

protected:
    // What typing a key's text means on this layout.
    virtual void typeText(const QString& text) = 0;
    virtual bool isMenk() const { return false; }
    // BaseEmbedTextInputControlState::insert itself, past any override.
    void insertIntoField(const QString& text);

    EmbedTextInput& _keyboard;
    mongol::EditingValue _editingValue;
    QPointF _caretPoint;
    bool _softLayoutVisible = false;
    std::optional<mongol::InputConfiguration> _configuration;
    EnglishLayoutType _layoutType = EnglishLayoutType::letter;
    bool _upperCase = false;
    QString _letters = QStringLiteral("qwertyuiopasdfghjklzxcvbnm");

private:
    QString _layoutName;
    QList<KeyDef> _keys;
    bool _attached = false;
};

// Pure editing steps on a value: insert over the selection, delete before the caret.
namespace editing {
std::optional<mongol::EditingValue> inserted(const mongol::EditingValue& value, const QString& text);
std::optional<mongol::EditingValue> backspaced(const mongol::EditingValue& value);
} // namespace editing

} // namespace ime
