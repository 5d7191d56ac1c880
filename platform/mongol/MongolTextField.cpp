/*
 * Implements a one-line vertical text field whose editing value is the text in m_layout plus
 * m_base, m_extent and the composing range m_composingStart..m_composingEnd. Edits from keys,
 * mouse, clipboard, the system input method or an attached embedded provider funnel through
 * setText, setEditingValue, replaceRange or select, which all end in valueChanged. valueChanged
 * relayouts, keeps the caret scrolled into view, emits signals, restarts the blink and reports the
 * value to the provider or the system input method. Focus-in attaches the window's provider and
 * turns off the system input method; focus-out detaches it.
 */
#include "MongolTextField.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

namespace {

constexpr qreal kPadAlong = 12;  // above and below the text, along the column
constexpr qreal kPadAcross = 10; // left and right of the text column
constexpr qreal kRadius = 4;
constexpr qreal kLabelGap = 4; // border left open around the floating label
// Lower bound on the height along the column in implicitSizeFor, so an empty field still gets a
// usable box.
constexpr qreal kMinTextHeight = 80;
// Half-period of the caret blink; each timer tick toggles m_caretOn.
constexpr int kBlinkMs = 530;

} // namespace

MongolTextField::MongolTextField(QQuickItem* parent)
    : MongolTextItem(parent) {
    // Wrapping is off, so the text stays in one column however long it gets; scrollToCursor moves
    // it along instead.
    m_layout.setWrap(false);
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(ItemAcceptsInputMethod);
    setActiveFocusOnTab(true);
    setCursor(Qt::IBeamCursor);
    // m_label keeps the item font for the in-column placeholder, and m_floatingLabel gets three
    // quarters of it; a pixel size is rounded and held at 1 or more, e.g. 13 px gives qRound(9.75)
    // = 10.
    auto labelFonts = [this] {
        QFont small = font();
        if (small.pixelSize() > 0)
            small.setPixelSize(std::max(1, qRound(small.pixelSize() * 0.75)));
        else
            small.setPointSizeF(small.pointSizeF() * 0.75);
        m_label.setFont(font());
        m_floatingLabel.setFont(small);
    };
    labelFonts();
    // Relayout is needed after a font change because borderLeft and the implicit size depend on
    // the floating label's width.
    connect(this, &MongolTextItem::fontChanged, this, [this, labelFonts] {
        labelFonts();
        relayout();
    });
}

void MongolTextField::setText(const QString& text) {
    if (text == m_layout.text())
        return;
    m_layout.setText(text);
    // Text set from outside puts the caret at its end with nothing selected and drops any
    // composing range.
    m_base = m_extent = int(text.size());
    m_composingStart = m_composingEnd = -1;
    valueChanged(true);
}

void MongolTextField::setLabel(const QString& label) {
    if (label == m_label.text())
        return;
    // Both layouts get the label; relayout follows because borderLeft depends on the floating
    // label's width.
    m_label.setText(label);
    m_floatingLabel.setText(label);
    emit labelChanged();
    relayout();
}

void MongolTextField::setReadOnly(bool readOnly) {
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    // A read-only field stops accepting the system input method; focusOutEvent restores the same
    // rule.
    setFlag(ItemAcceptsInputMethod, !readOnly);
    emit readOnlyChanged();
    update();
}

void MongolTextField::setBorderColor(const QColor& color) {
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    emit decorationChanged();
    update();
}

void MongolTextField::setFocusColor(const QColor& color) {
    if (color == m_focusColor)
        return;
    m_focusColor = color;
    emit decorationChanged();
    update();
}

void MongolTextField::setLabelColor(const QColor& color) {
    if (color == m_labelColor)
        return;
    m_labelColor = color;
    emit decorationChanged();
    update();
}

void MongolTextField::setInputAction(mongol::InputAction action) {
    if (action == m_inputAction)
        return;
    m_inputAction = action;
    emit inputActionChanged();
}

mongol::EditingValue MongolTextField::editingValue() const {
    return {text(), m_base, m_extent, m_composingStart, m_composingEnd};
}

void MongolTextField::updateEditingValue(const mongol::EditingValue& value) {
    if (m_readOnly)
        return;
    // m_fromProvider keeps valueChanged from echoing the value back to the provider that sent it;
    // it is reset right after.
    m_fromProvider = true;
    setEditingValue(value.text, value.selectionBase, value.selectionExtent, value.composingStart,
                    value.composingEnd);
    m_fromProvider = false;
    // The provider knows the value; only the caret moved with it.
    if (mongol::TextInputProvider* provider = attachedProvider())
        provider->setCaretRect(cursorRectangle());
}

void MongolTextField::performAction(mongol::InputAction action) {
    switch (action) {
    case mongol::InputAction::Next:
    case mongol::InputAction::Previous:
        // Next and Previous move focus along the tab chain, forward for Next. Unspecified, None
        // and Newline do nothing, and any other action submits by emitting accepted.
        if (QQuickItem* item = nextItemInFocusChain(action == mongol::InputAction::Next))
            item->forceActiveFocus(Qt::TabFocusReason);
        break;
    case mongol::InputAction::Unspecified:
    case mongol::InputAction::None:
    case mongol::InputAction::Newline:
        break;
    default:
        submit();
    }
}

mongol::TextInputProvider* MongolTextField::attachedProvider() const {
    // Null unless focusInEvent attached this field; m_attached is set there and cleared on
    // focus-out.
    return m_attached ? mongol::textInputProvider(window()) : nullptr;
}

// Gives the provider the item's size, its transform to scene coordinates and the caret box;
// geometryChange calls this after a resize.
void MongolTextField::announceGeometry() {
    mongol::TextInputProvider* provider = attachedProvider();
    if (!provider)
        return;
    provider->setEditableSizeAndTransform(size(), itemTransform(nullptr, nullptr));
    provider->setCaretRect(cursorRectangle());
}

bool MongolTextField::isLabelFloating() const {
    // Floats when there is a label and the field has focus or text; an empty unfocused field draws
    // the label inside the column instead.
    return !m_label.text().isEmpty() && (hasActiveFocus() || !text().isEmpty());
}

QString MongolTextField::selectedText() const {
    // Uses start and end rather than base and extent, so a backward selection gives the same text.
    return text().mid(selectionStart(), selectionEnd() - selectionStart());
}

void MongolTextField::setCursorPosition(int position) {
    select(position, position);
}

void MongolTextField::setEditingValue(const QString& text, int selectionBase, int selectionExtent,
                                      int composingStart, int composingEnd) {
    // Compared before setText, since after it the two texts would always match.
    const bool textChanged = text != m_layout.text();
    const int size = int(text.size());
    m_layout.setText(text);
    // Base and extent are clamped separately, so base may stay above extent for a backward
    // selection.
    m_base = std::clamp(selectionBase, 0, size);
    m_extent = std::clamp(selectionExtent, 0, size);
    // A composing range is kept only when it is non-empty and inside the text; on a five-character
    // text (2, 2) or (3, 9) both become -1, -1.
    if (composingStart >= 0 && composingEnd > composingStart && composingEnd <= size) {
        m_composingStart = composingStart;
        m_composingEnd = composingEnd;
    } else {
        m_composingStart = m_composingEnd = -1;
    }
    valueChanged(textChanged);
}

void MongolTextField::setComposingRange(int start, int end) {
    // Keeps text and selection; an invalid range clears the composing range.
    setEditingValue(text(), m_base, m_extent, start, end);
}

void MongolTextField::replaceRange(int from, int to, const QString& inserted) {
    const QString current = text();
    // Splices the inserted text into [from, to) and puts the caret after it: "abcd" with from 1,
    // to 3 and "X" gives "aXd" with the caret at 2. Callers check readOnly.
    m_layout.setText(current.left(from) + inserted + current.mid(to));
    m_base = m_extent = from + int(inserted.size());
    m_composingStart = m_composingEnd = -1;
    valueChanged(true);
}

void MongolTextField::insert(const QString& inserted) {
    if (m_readOnly)
        return;
    replaceRange(selectionStart(), selectionEnd(), inserted);
}

void MongolTextField::deleteBackward() {
    if (m_readOnly)
        return;
    // A selection is deleted whole; otherwise movedPosition decides where one step back from the
    // caret lands. At position 0 nothing happens.
    if (m_base != m_extent)
        replaceRange(selectionStart(), selectionEnd(), {});
    else if (m_extent > 0)
        replaceRange(m_layout.movedPosition(m_extent, -1), m_extent, {});
}

void MongolTextField::deleteForward() {
    if (m_readOnly)
        return;
    // Mirrors deleteBackward: a selection goes whole, otherwise the step after the caret, and
    // nothing happens at the end of the text.
    if (m_base != m_extent)
        replaceRange(selectionStart(), selectionEnd(), {});
    else if (m_extent < text().size())
        replaceRange(m_extent, m_layout.movedPosition(m_extent, 1), {});
}

void MongolTextField::moveCursor(int steps, bool keepSelection) {
    int target;
    // Without keepSelection a selection collapses to the side the move points to instead of
    // stepping: selection 2..5 with steps -1 leaves the caret at 2. With keepSelection the base
    // stays and only the extent moves.
    if (!keepSelection && m_base != m_extent)
        target = steps < 0 ? selectionStart() : selectionEnd(); // a move collapses the selection
    else
        target = m_layout.movedPosition(m_extent, steps);
    select(keepSelection ? m_base : target, target);
}

void MongolTextField::select(int base, int extent) {
    const int size = int(text().size());
    base = std::clamp(base, 0, size);
    extent = std::clamp(extent, 0, size);
    // An unchanged selection returns early, so no signals fire and the blink is not restarted.
    if (base == m_base && extent == m_extent)
        return;
    m_base = base;
    m_extent = extent;
    valueChanged(false);
}

void MongolTextField::selectAll() {
    select(0, int(text().size()));
}

void MongolTextField::cut() {
    if (m_readOnly || m_base == m_extent)
        return;
    // Copied before deletion, while the selection still exists.
    copy();
    replaceRange(selectionStart(), selectionEnd(), {});
}

void MongolTextField::copy() const {
    if (m_base != m_extent)
        QGuiApplication::clipboard()->setText(selectedText());
}

void MongolTextField::paste() {
    QString pasted = QGuiApplication::clipboard()->text();
    // "a\r\nb" becomes "a b": the newline turns into a space, then the carriage return is removed.
    // readOnly is checked in insert.
    pasted.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r')); // one line
    if (!pasted.isEmpty())
        insert(pasted);
}

void MongolTextField::submit() {
    emit accepted();
}

void MongolTextField::valueChanged(bool textChanged) {
    // Relayout comes first so that scrollToCursor, the caret box and the floating test all see the
    // new text.
    if (textChanged) {
        relayout();
        emit this->textChanged();
    }
    scrollToCursor();
    emit editingValueChanged();
    // m_wasFloating holds the last announced state, so labelFloatingChanged fires only when it
    // flips.
    if (isLabelFloating() != m_wasFloating) {
        m_wasFloating = !m_wasFloating;
        emit labelFloatingChanged();
    }
    restartBlink();
    // With a provider attached, the value and caret are pushed unless they came from it; without
    // one, the system input method re-queries only while the field has focus.
    if (mongol::TextInputProvider* provider = attachedProvider()) {
        if (!m_fromProvider) {
            provider->setEditingState(editingValue());
            provider->setCaretRect(cursorRectangle());
        }
    } else if (hasActiveFocus()) {
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    }
    update();
}

// Half the floating label's width, rounded up, so the label centred on the border fits: a 15-wide
// label gives 8. With no label it is 0.
qreal MongolTextField::borderLeft() const {
    // Room for the floating label, which sits centred on the left border.
    return m_label.text().isEmpty() ? 0 : std::ceil(m_floatingLabel.size().width() / 2);
}

QRectF MongolTextField::contentRect() const {
    const qreal left = borderLeft() + kPadAcross;
    // Width and height are floored at 0 so a very small item gives an empty box instead of a
    // negative one.
    return QRectF(left, kPadAlong, std::max<qreal>(0, width() - left - kPadAcross),
                  std::max<qreal>(0, height() - 2 * kPadAlong));
}

QPointF MongolTextField::textOrigin() const {
    const QRectF content = contentRect();
    // Shifted up by m_scroll so that the stretch of the column around the caret shows inside the
    // content box.
    return QPointF(content.left(), content.top() - m_scroll);
}

QSizeF MongolTextField::implicitSizeFor(const QSizeF& textSize) const {
    // The column is as wide as the wider of the text and the label, and at least kMinTextHeight
    // long. With text 20×30, label 18×50 and borderLeft 6 the size is 46×104.
    const qreal column = std::max(textSize.width(), m_label.size().width());
    const qreal along = std::max({textSize.height(), m_label.size().height(), kMinTextHeight});
    return QSizeF(borderLeft() + 2 * kPadAcross + column, 2 * kPadAlong + along);
}

QRectF MongolTextField::cursorRectangle() const {
    // The layout's caret box at the extent, moved into item coordinates by textOrigin.
    return m_layout.cursorRect(m_extent, 2).translated(textOrigin());
}

// Scrolls just enough to bring the caret into the visible height, then clamps. With visible 100,
// caret top 150 and scroll 0, the first test sets scroll to 52; a 200-long text gives the range
// 0..102, so 52 stays.
void MongolTextField::scrollToCursor() {
    const qreal visible = contentRect().height();
    const qreal caret = m_layout.cursorRect(m_extent, 2).top();
    const qreal textHeight = m_layout.size().height() + 2;
    if (caret + 2 - m_scroll > visible)
        m_scroll = caret + 2 - visible;
    if (caret < m_scroll)
        m_scroll = caret;
    m_scroll = std::clamp<qreal>(m_scroll, 0, std::max<qreal>(0, textHeight - visible));
}

void MongolTextField::restartBlink() {
    // The caret shows at once after each change; the timer runs only while the field is focused
    // and editable, and start resets its period.
    m_caretOn = true;
    if (hasActiveFocus() && !m_readOnly)
        m_blink.start(kBlinkMs, this);
    else
        m_blink.stop();
}

void MongolTextField::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_blink.timerId())
        return MongolTextItem::timerEvent(event);
    m_caretOn = !m_caretOn;
    update();
}

void MongolTextField::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const bool focused = hasActiveFocus();
    const bool floating = isLabelFloating();
    const qreal penWidth = focused ? 2 : 1;
    const qreal left = borderLeft();
    // The border is inset by half the pen width, so the 2-wide focused stroke stays inside the
    // item.
    const QRectF border = QRectF(left, 0, width() - left, height())
                              .adjusted(penWidth / 2, penWidth / 2, -penWidth / 2, -penWidth / 2);

    // The floating label sits on the left border, which stays open around it.
    const QSizeF labelSize = m_floatingLabel.size();
    // Centred on the border's x, which borderLeft makes room for.
    const QRectF labelBox(left - labelSize.width() / 2, kPadAlong, labelSize.width(), labelSize.height());
    painter->save();
    if (floating) {
        const QRectF gap = labelBox.adjusted(-1, -kLabelGap, 1, kLabelGap);
        // The label box, widened by kLabelGap along the column and 1 across, is clipped out, so
        // the border line breaks around the floating label.
        painter->setClipRegion(QRegion(boundingRect().toAlignedRect()) - QRegion(gap.toAlignedRect()));
    }
    painter->setPen(QPen(focused ? m_focusColor : m_borderColor, penWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(border, kRadius, kRadius);
    // Restoring drops the clip before the label and text are drawn.
    painter->restore();
    if (floating)
        m_floatingLabel.draw(painter, labelBox.topLeft(), focused ? m_focusColor : m_labelColor);

    painter->save();
    // Scrolled text is cut to the content box, widened by half the padding across and 2 along, so
    // it does not run over the border.
    painter->setClipRect(contentRect().adjusted(-kPadAcross / 2, -2, kPadAcross / 2, 2));
    const QPointF origin = textOrigin();
    if (m_base != m_extent) {
        QColor selection = m_focusColor;
        // The selection is the focus colour at 30% opacity.
        selection.setAlphaF(0.3f);
        for (const QRectF& rect : m_layout.rangeRects(selectionStart(), selectionEnd()))
            painter->fillRect(rect.translated(origin), selection);
    }
    // The label stands in as a placeholder only while it is not floating and the field is empty.
    if (!floating && text().isEmpty())
        m_label.draw(painter, origin, m_labelColor);
    m_layout.draw(painter, origin, color());
    if (m_composingStart >= 0) {
        // Composing text is underlined: on a turned line that is a rule down its left side.
        painter->setPen(QPen(color(), 1));
        for (const QRectF& rect : m_layout.rangeRects(m_composingStart, m_composingEnd)) {
            const QRectF r = rect.translated(origin);
            painter->drawLine(QPointF(r.left() + 2.5, r.top()), QPointF(r.left() + 2.5, r.bottom()));
        }
    }
    // Drawn only when focused, editable and in the on phase of the blink.
    if (focused && m_caretOn && !m_readOnly)
        painter->fillRect(cursorRectangle(), m_focusColor);
    painter->restore();
}

QVariant MongolTextField::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        return cursorRectangle();
    // The cursor is the extent and the anchor the base, matching the selection's direction.
    case Qt::ImCursorPosition:
        return m_extent;
    case Qt::ImAnchorPosition:
        return m_base;
    case Qt::ImSurroundingText:
        return text();
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImHints:
        // Predictive text is turned off for this field.
        return int(Qt::ImhNoPredictiveText);
    default:
        return MongolTextItem::inputMethodQuery(query);
    }
}

void MongolTextField::inputMethodEvent(QInputMethodEvent* event) {
    if (m_readOnly) {
        event->ignore();
        return;
    }
    QString current = text();
    int cursor = m_extent;
    int from = selectionStart();
    int to = selectionEnd();
    // The new pre-edit replaces the old composing range when there is one, otherwise the
    // selection.
    if (m_composingStart >= 0) { // the new pre-edit replaces the old one
        from = m_composingStart;
        to = m_composingEnd;
    }
    const QString commit = event->commitString();
    const QString preedit = event->preeditString();
    // Commit then pre-edit go in, and the caret lands after both. With "ab", caret 2, no
    // composing, empty commit and pre-edit "x": "abx", caret 3, composing 2..3.
    current = current.left(from) + commit + preedit + current.mid(to);
    cursor = from + int(commit.size() + preedit.size());
    if (preedit.isEmpty())
        setEditingValue(current, cursor, cursor);
    else
        setEditingValue(current, cursor, cursor, from + int(commit.size()), cursor);
    event->accept();
}

void MongolTextField::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The standard shortcuts are checked before the single keys, so Ctrl+A and the like never
    // reach insert.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else {
        switch (event->key()) {
        // The text runs downwards: Down and Right go forward, Up and Left back.
        case Qt::Key_Up:
        case Qt::Key_Left:
            moveCursor(-1, shift);
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            moveCursor(1, shift);
            break;
        case Qt::Key_Home:
        case Qt::Key_PageUp:
            // Home and PageUp go to 0; with Shift the base stays, selecting back to the start.
            select(shift ? m_base : 0, 0);
            break;
        case Qt::Key_End:
        case Qt::Key_PageDown:
            // End and PageDown go to the end of the text; with Shift the base stays.
            select(shift ? m_base : int(text().size()), int(text().size()));
            break;
        case Qt::Key_Backspace:
            deleteBackward();
            break;
        case Qt::Key_Delete:
            deleteForward();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter submits whatever inputAction is set.
            submit();
            break;
        default: {
            const QString typed = event->text();
            // Printable means non-empty text with no Ctrl and no control characters; anything else
            // is ignored and returns before the accept below, so it can propagate.
            const bool printable = !typed.isEmpty() && !(event->modifiers() & Qt::ControlModifier) &&
                                   std::none_of(typed.begin(), typed.end(),
                                                [](QChar c) { return c.category() == QChar::Other_Control; });
            if (!printable || m_readOnly) {
                event->ignore();
                return;
            }
            insert(typed);
        }
        }
    }
    event->accept();
}

void MongolTextField::mousePressEvent(QMouseEvent* event) {
    // Focus comes first, since focus-in may attach a provider before the selection changes.
    if (!hasActiveFocus())
        forceActiveFocus(Qt::MouseFocusReason);
    const int position = positionAt(event->position().x(), event->position().y());
    // Shift keeps the base and extends the selection to the click.
    select(event->modifiers() & Qt::ShiftModifier ? m_base : position, position);
    event->accept();
}

void MongolTextField::mouseMoveEvent(QMouseEvent* event) {
    // Dragging keeps the base from the press and moves only the extent.
    select(m_base, positionAt(event->position().x(), event->position().y()));
    event->accept();
}

void MongolTextField::mouseDoubleClickEvent(QMouseEvent* event) {
    const int position = positionAt(event->position().x(), event->position().y());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text());
    finder.setPosition(position);
    // The start is the click position when a word starts there, otherwise the previous boundary;
    // the end is the next boundary. A -1 from either search falls back to the text's ends below.
    int start = finder.isAtBoundary() && finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem
                    ? position
                    : int(finder.toPreviousBoundary());
    finder.setPosition(position);
    int end = int(finder.toNextBoundary());
    if (start < 0)
        start = 0;
    if (end < 0)
        end = int(text().size());
    select(start, end);
    event->accept();
}

void MongolTextField::focusInEvent(QFocusEvent* event) {
    MongolTextItem::focusInEvent(event);
    // Only an editable field with a provider in its window attaches. The provider gets the input
    // action, geometry, value and caret before it is shown.
    if (mongol::TextInputProvider* provider = mongol::textInputProvider(window()); provider && !m_readOnly) {
        // The system's input method stays out while the embedded one serves the field.
        setFlag(ItemAcceptsInputMethod, false);
        m_attached = true;
        provider->attach(this, mongol::InputConfiguration{m_inputAction});
        provider->setEditableSizeAndTransform(size(), itemTransform(nullptr, nullptr));
        provider->setEditingState(editingValue());
        provider->setCaretRect(cursorRectangle());
        provider->show();
    }
    // Runs in any case, to float the label and start the blink now that the field has focus.
    valueChanged(false);
}

void MongolTextField::focusOutEvent(QFocusEvent* event) {
    MongolTextItem::focusOutEvent(event);
    if (mongol::TextInputProvider* provider = attachedProvider()) {
        // Hidden before detaching. The system input method flag then returns to what readOnly
        // allows.
        provider->hide();
        provider->detach(this);
    }
    m_attached = false;
    setFlag(ItemAcceptsInputMethod, !m_readOnly);
    // Stops the blink and may drop the label back into the column.
    valueChanged(false);
}

void MongolTextField::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    MongolTextItem::geometryChange(newGeometry, oldGeometry);
    // A new height changes the visible length, so the scroll is clamped again and the provider
    // gets the new geometry.
    scrollToCursor();
    announceGeometry();
}
