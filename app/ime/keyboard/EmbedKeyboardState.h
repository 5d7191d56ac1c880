#pragma once

#include "ime/keyboard/EmbedLayout.h"
#include "ime/keyboard/EmbedTextInput.h"
#include "ime/keyboard/KeyMap.h"
#include "mongol/MongolTextField.h"
#include "mongol/MongolTextInput.h"

#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace ime {

class BaseEmbedTextInputControlState;

// The embedded keyboard. While it is in a window it is that window's text-input provider:
// every Mongol text field that takes focus is served by it. It shows one of its layouts at a
// time; the layout's keys appear once the user taps the keyboard icon of the small floating
// switcher and go away again at the first physical key press. Its implicit height is the
// height of the keys (0 while they are hidden), so a host gives the keyboard its room below
// the content.
class EmbedKeyboardState : public QQuickItem, public mongol::TextInputProvider, public EmbedTextInput {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlListProperty<ime::EmbedLayout> layouts READ layoutsForQml)
    Q_PROPERTY(ime::BaseEmbedTextInputControlState* control READ control NOTIFY controlChanged)
    Q_PROPERTY(bool shown READ isShown NOTIFY stateChanged)
    Q_PROPERTY(bool softLayoutShown READ softLayoutShown NOTIFY stateChanged)
    Q_PROPERTY(bool preferSoft READ preferSoft NOTIFY stateChanged)
    Q_PROPERTY(bool switcherShown READ switcherShown NOTIFY switcherChanged)
    Q_PROPERTY(QRectF switcherRect READ switcherRect NOTIFY switcherChanged)
    Q_PROPERTY(QString switcherName READ switcherName NOTIFY switcherChanged)
    Q_PROPERTY(QFont switcherFont READ switcherFont CONSTANT)
    Q_PROPERTY(double keyboardHeight READ keyboardHeight NOTIFY keyboardHeightChanged)

public:
    explicit EmbedKeyboardState(QQuickItem* parent = nullptr);
    ~EmbedKeyboardState() override;

    // The layouts, in the order the language key walks them; the first is shown at start.
    void addLayout(EmbedLayout* layout);
    QQmlListProperty<EmbedLayout> layoutsForQml();

    BaseEmbedTextInputControlState* control() const { return _control; }
    bool isShown() const { return _shown; }
    bool softLayoutShown() const { return _softLayoutShown; }
    bool preferSoft() const { return _preferSoft; }
    bool switcherShown() const { return _switcherEntry; }
    bool switcherRequested() const { return _switcherRequested; }
    QRectF switcherRect() const { return _switcherRect; }
    QString switcherName() const;
    QFont switcherFont() const;
    double keyboardHeight() const;
    int layoutIndex() const { return _layoutIndex; }
    MongolTextField* client() const { return _client; }

    // The floating switcher's two parts.
    Q_INVOKABLE void tapKeyboardIcon();
    Q_INVOKABLE void tapLayoutName();

    // The text-input provider.
    void attach(MongolTextField* client, const mongol::InputConfiguration& configuration) override;
    void detach(MongolTextField* client) override;
    void show() override;
    void hide() override;
    void setEditingState(const mongol::EditingValue& value) override;
    void setCaretRect(const QRectF& rect) override;
    void setEditableSizeAndTransform(const QSizeF& size, const QTransform& transform) override;

    // What the layouts use.
    void setTextInputControl(BaseEmbedTextInputControlState* state) override;
    void unsetTextInputControl(BaseEmbedTextInputControlState* state) override;
    void updateEditingValue(const mongol::EditingValue& value) override;
    bool performTextInputAction() override;
    void switchLayout() override;
    const HardwareKeyboardState& hardwareKeyboard() const override { return _hardware; }
    QSizeF windowSize() const override;
    std::optional<double> keysTop() const override;

    // The physical-key handler, run for every key event while a field is served.
    bool onKeyEvent(const KeyEventInfo& event);
    // Milliseconds for the double-Shift test; tests give their own clock.
    void setClock(std::function<qint64()> clock) { _clock = std::move(clock); }

signals:
    void controlChanged();
    void stateChanged();
    void switcherChanged();
    void keyboardHeightChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _setAssumeControl(bool assume);
    void _installOn(QQuickWindow* window);
    void _build();
    void _showOrRefreshLayoutSwitcher();
    void _hideLayoutShower();
    void _buildKeyboardSwitcherContent();
    void _registerKeyHandler();
    void _unregisterKeyHandler();
    void _setShown(bool shown);
    void _followVisibility();

    QList<EmbedLayout*> _layouts;
    std::unique_ptr<BaseEmbedTextInputControlState> _layoutState; // the layout built now
    BaseEmbedTextInputControlState* _control = nullptr;           // the layout attached
    bool _shown = false;
    bool _softLayoutShown = false;
    bool _preferSoft = false;
    bool _assumeControl = false;
    int _layoutIndex = 0;
    mongol::EditingValue _editingValue;
    QTransform _transform;
    QSizeF _editableBoxSize;
    QRectF _caretRect;
    std::optional<mongol::InputConfiguration> _configuration;
    QPointer<MongolTextField> _client;
    QMetaObject::Connection _clientGone;
    bool _switcherEntry = false;
    bool _switcherRequested = false;
    QRectF _switcherRect;
    QPointer<QQuickWindow> _window;
    bool _keyHandlerRegistered = false;
    bool _hiddenWithPage = false;
    HardwareKeyboardState _hardware;
    DoubleShiftDetector _doubleShift;
    std::function<qint64()> _clock;
};

} // namespace ime
