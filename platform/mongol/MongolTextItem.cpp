#include "MongolTextItem.h"

#include "MongolFonts.h"

#include <QPainter>

MongolTextItem::MongolTextItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    m_layout.setFont(defaultFont());
}

QFont MongolTextItem::defaultFont() {
    QFont font(mongol::kMenkFamily);
    font.setPixelSize(14);
    return font;
}

void MongolTextItem::setFont(const QFont& font) {
    if (font == m_layout.font())
        return;
    m_layout.setFont(font);
    emit fontChanged();
    relayout();
}

void MongolTextItem::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void MongolTextItem::setVerticalAlignment(Qt::Alignment alignment) {
    alignment &= Qt::AlignVertical_Mask;
    if (alignment == m_verticalAlignment)
        return;
    m_verticalAlignment = alignment;
    m_layout.setAlignment(alignment);
    emit verticalAlignmentChanged();
    relayout();
}

void MongolTextItem::setHorizontalAlignment(Qt::Alignment alignment) {
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == m_horizontalAlignment)
        return;
    m_horizontalAlignment = alignment;
    emit horizontalAlignmentChanged();
    update();
}

void MongolTextItem::setMaxLines(int maxLines) {
    if (maxLines == m_maxLines)
        return;
    m_maxLines = maxLines;
    m_layout.setMaxLines(maxLines);
    emit maxLinesChanged();
    relayout();
}

QRectF MongolTextItem::lineRect(int line) const {
    return m_layout.lineRect(line).translated(textOrigin());
}

int MongolTextItem::positionAt(qreal x, qreal y) const {
    return m_layout.positionAt(QPointF(x, y) - textOrigin());
}

QPointF MongolTextItem::textOrigin() const {
    const qreal spare = width() - m_layout.size().width();
    if (spare <= 0 || m_horizontalAlignment & Qt::AlignLeft)
        return {0, 0};
    return {m_horizontalAlignment & Qt::AlignHCenter ? spare / 2 : spare, 0};
}

qreal MongolTextItem::layoutExtent() const {
    return heightValid() ? height() : 0;
}

void MongolTextItem::relayout() {
    if (!isComponentComplete())
        return;
    applyExtent();
    emit layoutChanged();
    update();
}

void MongolTextItem::applyExtent() {
    m_layout.setExtent(layoutExtent());
    const QSizeF size = implicitSizeFor(m_layout.size());
    setImplicitSize(size.width(), size.height());
}

void MongolTextItem::paint(QPainter* painter) {
    m_layout.draw(painter, textOrigin(), m_color);
}

void MongolTextItem::componentComplete() {
    QQuickPaintedItem::componentComplete();
    relayout();
}

void MongolTextItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A new height is a new extent; a height that only follows the implicit one leaves it at 0.
    if (newGeometry.height() != oldGeometry.height() && isComponentComplete()) {
        const int lines = m_layout.lineCount();
        applyExtent();
        if (lines != m_layout.lineCount())
            emit layoutChanged();
    }
}
