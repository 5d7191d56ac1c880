#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QTextLayout>

class QPainter;

// Lays a text out in vertical columns: QTextLayout breaks it into lines as wide as the available
// height, and each line is drawn turned 90° clockwise, the first line at the left and each next
// line to the right of the one before. The layout is kept until text, font, formats or limits
// change; drawing and hit-testing reuse it.
//
// Coordinates are those of the box the text is drawn in: x grows to the right across columns,
// y grows downwards along a column. Text positions are indexes into the text given to setText.
class MongolTextLayout {
public:
    MongolTextLayout();

    // A '\n' in the text is a forced line break (a new column).
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setFont(const QFont& font);
    const QFont& font() const { return m_font; }
    void setFormats(const QList<QTextLayout::FormatRange>& formats);
    // Where a column shorter than the extent sits: Qt::AlignTop, Qt::AlignVCenter or Qt::AlignBottom.
    void setAlignment(Qt::Alignment alignment);
    // The height available to one column; 0 or less: unlimited, each paragraph one column.
    void setExtent(qreal extent);
    qreal extent() const { return m_extent; }
    // At most this many columns (0: no limit); with an elide mode other than ElideNone, the last
    // column ends with an ellipsis when text is left over.
    void setMaxLines(int maxLines);
    void setElideMode(Qt::TextElideMode mode);
    // Off: a line never breaks but at '\n' (text fields).
    void setWrap(bool wrap);

    // Width: the columns side by side; height: the longest column.
    QSizeF size() const;
    int lineCount() const;
    bool truncated() const;
    // The text actually laid out: the elided text when truncated with an elide mode.
    QString displayText() const;

    // The box of column `line`.
    QRectF lineRect(int line) const;
    // Draws the columns with their top-left corner at `origin`; `pen` colours text that has no
    // format of its own.
    void draw(QPainter* painter, const QPointF& origin, const QColor& pen,
              const QList<QTextLayout::FormatRange>& selections = {}) const;

    // The text position nearest to `point` (relative to the origin that draw takes).
    int positionAt(const QPointF& point) const;
    // The text position under `point`, or -1 when the point is on no glyph.
    int characterAt(const QPointF& point) const;
    // A caret `width` wide before text position `position`, across its column.
    QRectF cursorRect(int position, qreal width = 1) const;
    // The boxes that cover the text from `from` to `to` (one per column touched).
    QList<QRectF> rangeRects(int from, int to) const;
    // The position `steps` grapheme clusters away (negative: backwards), clamped to the text.
    int movedPosition(int position, int steps) const;

private:
    void ensureLayout() const;
    void layoutText(const QString& text, qreal lineWidth) const;
    qreal lineWidthForLayout() const;
    QRectF mapFromLayout(const QRectF& rect) const;
    int lineAt(qreal x) const;

    QString m_text;
    QFont m_font;
    QList<QTextLayout::FormatRange> m_formats;
    Qt::Alignment m_alignment = Qt::AlignTop;
    qreal m_extent = 0;
    int m_maxLines = 0;
    Qt::TextElideMode m_elideMode = Qt::ElideNone;
    bool m_wrap = true;

    mutable QTextLayout m_layout;
    mutable bool m_dirty = true;
    mutable QSizeF m_size;
    mutable bool m_truncated = false;
};
