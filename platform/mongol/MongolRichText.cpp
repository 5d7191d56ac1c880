#include "MongolRichText.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTextCharFormat>

MongolRichText::MongolRichText(QQuickItem* parent)
    : MongolTextItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
}

QQmlListProperty<MongolSpan> MongolRichText::spans() {
    return QQmlListProperty<MongolSpan>(this, nullptr, &MongolRichText::appendSpan,
                                        &MongolRichText::spanCount, &MongolRichText::spanAtIndex,
                                        &MongolRichText::clearSpans);
}

void MongolRichText::appendSpan(MongolSpan* span) {
    if (!span)
        return;
    m_spans.append(span);
    connect(span, &MongolSpan::changed, this, &MongolRichText::rebuild);
    connect(span, &QObject::destroyed, this, [this, span] {
        m_spans.removeAll(span);
        rebuild();
    });
    rebuild();
}

void MongolRichText::clearSpans() {
    for (MongolSpan* span : std::as_const(m_spans))
        disconnect(span, nullptr, this, nullptr);
    m_spans.clear();
    rebuild();
}

void MongolRichText::appendSpan(QQmlListProperty<MongolSpan>* list, MongolSpan* span) {
    static_cast<MongolRichText*>(list->object)->appendSpan(span);
}

qsizetype MongolRichText::spanCount(QQmlListProperty<MongolSpan>* list) {
    return static_cast<MongolRichText*>(list->object)->m_spans.size();
}

MongolSpan* MongolRichText::spanAtIndex(QQmlListProperty<MongolSpan>* list, qsizetype index) {
    return static_cast<MongolRichText*>(list->object)->m_spans.value(index);
}

void MongolRichText::clearSpans(QQmlListProperty<MongolSpan>* list) {
    static_cast<MongolRichText*>(list->object)->clearSpans();
}

void MongolRichText::rebuild() {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    m_starts.clear();
    for (const MongolSpan* span : std::as_const(m_spans)) {
        m_starts.append(int(text.size()));
        QTextLayout::FormatRange range;
        range.start = int(text.size());
        range.length = int(span->text().size());
        if (span->color().isValid())
            range.format.setForeground(span->color());
        if (span->underline())
            range.format.setFontUnderline(true);
        if (span->bold())
            range.format.setFontWeight(QFont::Bold);
        if (!span->fontFamily().isEmpty())
            range.format.setFontFamilies(QStringList{span->fontFamily()});
        if (range.length > 0 && !range.format.properties().isEmpty())
            formats.append(range);
        text += span->text();
    }
    m_layout.setText(text);
    m_layout.setFormats(formats);
    emit spansChanged();
    relayout();
}

int MongolRichText::spanAtPosition(int position) const {
    if (position < 0)
        return -1;
    for (int i = int(m_starts.size()) - 1; i >= 0; --i) {
        if (position >= m_starts[i])
            return position < m_starts[i] + m_spans[i]->text().size() ? i : -1;
    }
    return -1;
}

int MongolRichText::spanAt(qreal x, qreal y) const {
    return spanAtPosition(m_layout.characterAt(QPointF(x, y) - textOrigin()));
}

QList<QRectF> MongolRichText::spanRects(int index) const {
    if (index < 0 || index >= m_spans.size())
        return {};
    QList<QRectF> rects =
        m_layout.rangeRects(m_starts[index], m_starts[index] + int(m_spans[index]->text().size()));
    for (QRectF& rect : rects)
        rect.translate(textOrigin());
    return rects;
}

void MongolRichText::mousePressEvent(QMouseEvent* event) {
    const int index = spanAt(event->position().x(), event->position().y());
    if (index < 0 || !m_spans[index]->isLink()) {
        event->ignore();
        return;
    }
    m_pressedSpan = index;
    event->accept();
}

void MongolRichText::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = m_pressedSpan;
    m_pressedSpan = -1;
    if (pressed >= 0 && pressed == spanAt(event->position().x(), event->position().y())) {
        emit m_spans[pressed]->tapped();
        emit spanTapped(pressed);
    }
}

void MongolRichText::mouseUngrabEvent() {
    m_pressedSpan = -1;
}

void MongolRichText::hoverMoveEvent(QHoverEvent* event) {
    const int index = spanAt(event->position().x(), event->position().y());
    if (index >= 0 && m_spans[index]->isLink())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void MongolRichText::hoverLeaveEvent(QHoverEvent*) {
    unsetCursor();
}
