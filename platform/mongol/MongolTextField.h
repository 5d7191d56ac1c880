#pragma once

#include "MongolTextInput.h"
#include "MongolTextItem.h"

#include <QBasicTimer>

// A one-line vertical text field: the text runs down one column inside an outlined box with
// corners of radius 4, under a label that floats to the left border once the field has focus or
// text. Caret, selection by mouse and keys, clipboard, and Enter to submit.
//
// The editing value — text, selection (base and extent) and composing range — is a plain C++
// API as well, so that an input method (the embedded keyboard) can drive the field directly.
class MongolTextField : public MongolTextItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY editingValueChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY editingValueChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY editingValueChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY editingValueChanged)
    Q_PROPERTY(int composingStart READ composingStart NOTIFY editingValueChanged)
    Q_PROPERTY(int composingEnd READ composingEnd NOTIFY editingValueChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY decorationChanged)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor NOTIFY decorationChanged)
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY decorationChanged)
    Q_PROPERTY(bool labelFloating READ isLabelFloating NOTIFY labelFloatingChanged)
    // What Enter asks for on an input method; a one-line field submits by default.
    Q_PROPERTY(
        mongol::InputAction inputAction READ inputAction WRITE setInputAction NOTIFY inputActionChanged)

public:
    explicit MongolTextField(QQuickItem* parent = nullptr);

    QString text() const { return m_layout.text(); }
    void setText(const QString& text);
    QString label() const { return m_label.text(); }
    void setLabel(const QString& label);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    QColor focusColor() const { return m_focusColor; }
    void setFocusColor(const QColor& color);
    QColor labelColor() const { return m_labelColor; }
    void setLabelColor(const QColor& color);
    bool isLabelFloating() const;
    mongol::InputAction inputAction() const { return m_inputAction; }
    void setInputAction(mongol::InputAction action);

    // The value as an input method sees it, and a new value from the attached input method
    // (which is not announced back to it).
    mongol::EditingValue editingValue() const;
    void updateEditingValue(const mongol::EditingValue& value);
    // The action an input method asks for: submit, or move the focus for next and previous.
    void performAction(mongol::InputAction action);

    // The editing value. The selection runs from its base (where it was started) to its extent
    // (where the caret is); both equal when nothing is selected. No composing range: -1, -1.
    int cursorPosition() const { return m_extent; }
    void setCursorPosition(int position);
    int selectionBase() const { return m_base; }
    int selectionStart() const { return std::min(m_base, m_extent); }
    int selectionEnd() const { return std::max(m_base, m_extent); }
    QString selectedText() const;
    int composingStart() const { return m_composingStart; }
    int composingEnd() const { return m_composingEnd; }
    // Replaces the whole value at once; positions are clamped to the text.
    Q_INVOKABLE void setEditingValue(const QString& text, int selectionBase, int selectionExtent,
                                     int composingStart = -1, int composingEnd = -1);
    Q_INVOKABLE void setComposingRange(int start, int end);

    // Editing operations, as the keys and the clipboard use them.
    Q_INVOKABLE void insert(const QString& text); // replaces the selection
    Q_INVOKABLE void deleteBackward();            // backspace
    Q_INVOKABLE void deleteForward();             // delete
    Q_INVOKABLE void moveCursor(int steps, bool keepSelection = false);
    Q_INVOKABLE void select(int base, int extent);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void cut();
    Q_INVOKABLE void copy() const;
    Q_INVOKABLE void paste();
    Q_INVOKABLE void submit();
    // The caret's box in item coordinates.
    Q_INVOKABLE QRectF cursorRectangle() const;

    void paint(QPainter* painter) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    void textChanged();
    void labelChanged();
    void readOnlyChanged();
    void editingValueChanged();
    void decorationChanged();
    void labelFloatingChanged();
    void inputActionChanged();
    // Enter was pressed (or submit() called).
    void accepted();

protected:
    QPointF textOrigin() const override;
    qreal layoutExtent() const override { return 0; }
    QSizeF implicitSizeFor(const QSizeF& textSize) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // The box inside the border where the text column sits.
    QRectF contentRect() const;
    qreal borderLeft() const;
    void replaceRange(int from, int to, const QString& text);
    void valueChanged(bool textChanged);
    void scrollToCursor();
    void restartBlink();
    // The input method serving this field while it has focus, if any.
    mongol::TextInputProvider* attachedProvider() const;
    void announceGeometry();

    MongolTextLayout m_label;
    MongolTextLayout m_floatingLabel;
    bool m_readOnly = false;
    int m_base = 0;
    int m_extent = 0;
    int m_composingStart = -1;
    int m_composingEnd = -1;
    qreal m_scroll = 0;
    bool m_caretOn = true;
    bool m_wasFloating = false;
    bool m_attached = false;
    bool m_fromProvider = false;
    mongol::InputAction m_inputAction = mongol::InputAction::Done;
    QBasicTimer m_blink;
    QColor m_borderColor = QColor(0, 0, 0, 97);
    QColor m_focusColor = QColor(0xFF00A6A3);
    QColor m_labelColor = QColor(0, 0, 0, 153);
};
