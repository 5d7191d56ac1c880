#include "MongolTextItem.h"

#include "MongolFonts.h"
#include "TextureRectNode.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <memory>

MongolTextItem::MongolTextItem(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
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
    QQuickItem::componentComplete();
    relayout();
}

void MongolTextItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
    // A new height is a new extent; a height that only follows the implicit one leaves it at 0.
    if (newGeometry.height() != oldGeometry.height() && isComponentComplete()) {
        const int lines = m_layout.lineCount();
        applyExtent();
        if (lines != m_layout.lineCount())
            emit layoutChanged();
    }
}

void MongolTextItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemAntialiasingHasChanged)
        update();
}

QImage MongolTextItem::paintedImage(qreal devicePixelRatio) {
    const QSize pixels(int(std::ceil(width() * devicePixelRatio)), int(std::ceil(height() * devicePixelRatio)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    if (antialiasing())
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
    paint(&painter);
    return image;
}

QSGNode* MongolTextItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<TextureRectNode*>(oldNode);
    QQuickWindow* view = window();
    const QImage image = view ? paintedImage(view->effectiveDevicePixelRatio()) : QImage();
    if (image.isNull()) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = new TextureRectNode(view);
    // The texture takes the pixels; the image goes once they are uploaded.
    node->set(std::unique_ptr<QSGTexture>(view->createTextureFromImage(image)), QRectF(0, 0, width(), height()),
              smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}
