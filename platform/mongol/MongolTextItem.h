#pragma once

#include "MongolTextLayout.h"

#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// What the vertical text items share: font, colour, alignment, line limit, the cached layout
// and its painting. The item's implicit size is the laid-out columns; a height set on the item
// (explicitly, by anchors or by a layout) is the extent at which columns break. Every update()
// paints the item again into an image of its pixels, which becomes its texture; the image is
// not kept beside the texture (a painted item keeps both), since the next change paints anew.
class MongolTextItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Along a column: Qt.AlignTop, Qt.AlignVCenter or Qt.AlignBottom.
    Q_PROPERTY(Qt::Alignment verticalAlignment READ verticalAlignment WRITE setVerticalAlignment NOTIFY
                   verticalAlignmentChanged)
    // The block of columns inside a wider item: Qt.AlignLeft, Qt.AlignHCenter or Qt.AlignRight.
    Q_PROPERTY(Qt::Alignment horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY
                   horizontalAlignmentChanged)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines NOTIFY maxLinesChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY layoutChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY layoutChanged)

public:
    explicit MongolTextItem(QQuickItem* parent = nullptr);

    QFont font() const { return m_layout.font(); }
    void setFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    Qt::Alignment verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(Qt::Alignment alignment);
    Qt::Alignment horizontalAlignment() const { return m_horizontalAlignment; }
    void setHorizontalAlignment(Qt::Alignment alignment);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int maxLines);
    int lineCount() const { return m_layout.lineCount(); }
    bool truncated() const { return m_layout.truncated(); }

    // The box of column `line` in item coordinates.
    Q_INVOKABLE QRectF lineRect(int line) const;
    // The text position nearest to the item point (x, y).
    Q_INVOKABLE int positionAt(qreal x, qreal y) const;

    const MongolTextLayout& textLayout() const { return m_layout; }
    // Draws the item in item coordinates.
    virtual void paint(QPainter* painter);
    // The item's pixels at `devicePixelRatio`, as its texture gets them: transparent where
    // nothing is drawn.
    QImage paintedImage(qreal devicePixelRatio);

    // The font every item starts with: OnonSans at 14 pixels.
    static QFont defaultFont();

Q_SIGNALS:
    void fontChanged();
    void colorChanged();
    void verticalAlignmentChanged();
    void horizontalAlignmentChanged();
    void maxLinesChanged();
    void layoutChanged();

protected:
    // Applies changed layout input: new implicit size, repaint.
    void relayout();
    // Breaks the text at the current extent and takes the implicit size that follows.
    void applyExtent();
    // Where the layout's top-left corner sits in the item.
    virtual QPointF textOrigin() const;
    // The height a column may take; 0: unlimited.
    virtual qreal layoutExtent() const;
    // The item's implicit size around a laid-out text of `textSize`.
    virtual QSizeF implicitSizeFor(const QSizeF& textSize) const { return textSize; }
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

    MongolTextLayout m_layout;

private:
    QColor m_color = Qt::black;
    Qt::Alignment m_verticalAlignment = Qt::AlignTop;
    Qt::Alignment m_horizontalAlignment = Qt::AlignLeft;
    int m_maxLines = 0;
};
