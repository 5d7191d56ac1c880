#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A tile of a sideways list: a column holding `leading` at the top, `title` and `subtitle` as
// vertical texts side by side below it (title on the left), and `trailing` at the bottom.
// With a height of its own, the texts break within the room left between leading and trailing.
class MongolListTile : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* leading READ leading WRITE setLeading NOTIFY leadingChanged)
    Q_PROPERTY(QQuickItem* title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QQuickItem* subtitle READ subtitle WRITE setSubtitle NOTIFY subtitleChanged)
    Q_PROPERTY(QQuickItem* trailing READ trailing WRITE setTrailing NOTIFY trailingChanged)
    // Around the content: `padding` across (left, right), `verticalPadding` along (top, bottom).
    Q_PROPERTY(qreal padding READ padding WRITE setPadding NOTIFY metricsChanged)
    Q_PROPERTY(qreal verticalPadding READ verticalPadding WRITE setVerticalPadding NOTIFY metricsChanged)
    // Between leading, the texts and trailing.
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY metricsChanged)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QColor selectedColor READ selectedColor WRITE setSelectedColor NOTIFY metricsChanged)
    Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor NOTIFY metricsChanged)
    Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged)

public:
    explicit MongolListTile(QQuickItem* parent = nullptr);

    QQuickItem* leading() const { return m_leading; }
    void setLeading(QQuickItem* item);
    QQuickItem* title() const { return m_title; }
    void setTitle(QQuickItem* item);
    QQuickItem* subtitle() const { return m_subtitle; }
    void setSubtitle(QQuickItem* item);
    QQuickItem* trailing() const { return m_trailing; }
    void setTrailing(QQuickItem* item);
    qreal padding() const { return m_padding; }
    void setPadding(qreal padding);
    qreal verticalPadding() const { return m_verticalPadding; }
    void setVerticalPadding(qreal padding);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QColor selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const QColor& color);
    QColor hoverColor() const { return m_hoverColor; }
    void setHoverColor(const QColor& color);
    bool isHovered() const { return m_hovered; }

Q_SIGNALS:
    void leadingChanged();
    void titleChanged();
    void subtitleChanged();
    void trailingChanged();
    void metricsChanged();
    void selectedChanged();
    void hoveredChanged();
    void clicked();

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;

private:
    void adopt(QPointer<QQuickItem>& slot, QQuickItem* item);
    void setHovered(bool hovered);

    QPointer<QQuickItem> m_leading;
    QPointer<QQuickItem> m_title;
    QPointer<QQuickItem> m_subtitle;
    QPointer<QQuickItem> m_trailing;
    qreal m_padding = 8;
    qreal m_verticalPadding = 16;
    qreal m_spacing = 12;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_layingOut = false;
    QColor m_selectedColor = QColor(0, 166, 163, 31);
    QColor m_hoverColor = QColor(0, 0, 0, 10);
};
