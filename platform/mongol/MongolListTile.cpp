#include "MongolListTile.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QSGRectangleNode>

MongolListTile::MongolListTile(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
}

void MongolListTile::adopt(QPointer<QQuickItem>& slot, QQuickItem* item) {
    if (slot == item)
        return;
    if (slot) {
        disconnect(slot, nullptr, this, nullptr);
        slot->setParentItem(nullptr);
    }
    slot = item;
    if (item) {
        item->setParentItem(this);
        for (auto signal : {&QQuickItem::implicitWidthChanged, &QQuickItem::implicitHeightChanged,
                            &QQuickItem::visibleChanged})
            connect(item, signal, this, &QQuickItem::polish);
        connect(item, &QQuickItem::widthChanged, this, [this] {
            if (!m_layingOut)
                polish();
        });
        connect(item, &QQuickItem::heightChanged, this, [this] {
            if (!m_layingOut)
                polish();
        });
    }
    polish();
}

void MongolListTile::setLeading(QQuickItem* item) {
    if (item == m_leading)
        return;
    adopt(m_leading, item);
    emit leadingChanged();
}

void MongolListTile::setTitle(QQuickItem* item) {
    if (item == m_title)
        return;
    adopt(m_title, item);
    emit titleChanged();
}

void MongolListTile::setSubtitle(QQuickItem* item) {
    if (item == m_subtitle)
        return;
    adopt(m_subtitle, item);
    emit subtitleChanged();
}

void MongolListTile::setTrailing(QQuickItem* item) {
    if (item == m_trailing)
        return;
    adopt(m_trailing, item);
    emit trailingChanged();
}

void MongolListTile::setPadding(qreal padding) {
    if (padding == m_padding)
        return;
    m_padding = padding;
    emit metricsChanged();
    polish();
}

void MongolListTile::setVerticalPadding(qreal padding) {
    if (padding == m_verticalPadding)
        return;
    m_verticalPadding = padding;
    emit metricsChanged();
    polish();
}

void MongolListTile::setSpacing(qreal spacing) {
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    emit metricsChanged();
    polish();
}

void MongolListTile::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit selectedChanged();
    update();
}

void MongolListTile::setSelectedColor(const QColor& color) {
    if (color == m_selectedColor)
        return;
    m_selectedColor = color;
    emit metricsChanged();
    update();
}

void MongolListTile::setHoverColor(const QColor& color) {
    if (color == m_hoverColor)
        return;
    m_hoverColor = color;
    emit metricsChanged();
    update();
}

void MongolListTile::setHovered(bool hovered) {
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    emit hoveredChanged();
    update();
}

namespace {

bool shown(const QQuickItem* item) {
    return item && item->isVisible();
}
} // namespace

void MongolListTile::updatePolish() {
    m_layingOut = true;
    const qreal leadingH = shown(m_leading) ? m_leading->height() : 0;
    const qreal trailingH = shown(m_trailing) ? m_trailing->height() : 0;
    const qreal top = m_verticalPadding + (leadingH > 0 ? leadingH + m_spacing : 0);
    const qreal bottomReserve = m_verticalPadding + (trailingH > 0 ? trailingH + m_spacing : 0);

    // With a height of its own the tile gives its texts what is left; otherwise they take
    // their natural length.
    const bool bounded = heightValid();
    const qreal room = std::max<qreal>(0, height() - top - bottomReserve);
    qreal textsH = 0;
    qreal textsW = 0;
    for (QQuickItem* text : {m_title.data(), m_subtitle.data()}) {
        if (!shown(text))
            continue;
        if (bounded)
            text->setHeight(room);
        else
            text->resetHeight();
        textsH = std::max(textsH, text->implicitHeight());
    }
    qreal x = m_padding;
    if (shown(m_title)) {
        m_title->setPosition(QPointF(x, top));
        x += m_title->width() + (shown(m_subtitle) ? 4 : 0);
        textsW = m_title->width();
    }
    if (shown(m_subtitle)) {
        m_subtitle->setPosition(QPointF(x, top));
        textsW += (shown(m_title) ? 4 : 0) + m_subtitle->width();
    }
    const qreal leadingW = shown(m_leading) ? m_leading->width() : 0;
    const qreal trailingW = shown(m_trailing) ? m_trailing->width() : 0;
    const qreal contentW = std::max({leadingW, textsW, trailingW});
    const qreal implicitW = 2 * m_padding + contentW;
    const qreal implicitH =
        top + textsH + (textsH > 0 && trailingH > 0 ? m_spacing : 0) + trailingH + m_verticalPadding;
    setImplicitSize(implicitW, implicitH);

    const qreal w = width();
    if (shown(m_leading))
        m_leading->setPosition(QPointF((w - leadingW) / 2, m_verticalPadding));
    if (shown(m_trailing)) {
        const qreal y =
            bounded ? height() - m_verticalPadding - trailingH : top + textsH + (textsH > 0 ? m_spacing : 0);
        m_trailing->setPosition(QPointF((w - trailingW) / 2, y));
    }
    m_layingOut = false;
}

QSGNode* MongolListTile::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    const QColor colour = m_selected ? m_selectedColor : m_hovered ? m_hoverColor : QColor(Qt::transparent);
    if (colour.alpha() == 0) {
        delete node;
        return nullptr;
    }
    auto* rect = static_cast<QSGRectangleNode*>(node);
    if (!rect)
        rect = window()->createRectangleNode();
    rect->setRect(boundingRect());
    rect->setColor(colour);
    return rect;
}

void MongolListTile::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        polish();
        update();
    }
}

void MongolListTile::componentComplete() {
    QQuickItem::componentComplete();
    // Lay out now, so that the first frame and whoever reads the implicit size see it placed.
    updatePolish();
}

void MongolListTile::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void MongolListTile::mouseReleaseEvent(QMouseEvent* event) {
    if (contains(event->position()))
        emit clicked();
}

void MongolListTile::hoverEnterEvent(QHoverEvent*) {
    setHovered(true);
}

void MongolListTile::hoverLeaveEvent(QHoverEvent*) {
    setHovered(false);
}
