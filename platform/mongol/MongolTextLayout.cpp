#include "MongolTextLayout.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// Line width when nothing limits a column: far beyond any screen, well inside QFixed's range.
constexpr qreal kUnbounded = 1e6;
const QChar kEllipsis(0x2026);

} // namespace

MongolTextLayout::MongolTextLayout() {
    m_layout.setCacheEnabled(true);
}

void MongolTextLayout::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    m_dirty = true;
}

void MongolTextLayout::setFont(const QFont& font) {
    if (font == m_font && font.resolveMask() == m_font.resolveMask())
        return;
    m_font = font;
    m_dirty = true;
}

void MongolTextLayout::setFormats(const QList<QTextLayout::FormatRange>& formats) {
    m_formats = formats;
    m_dirty = true;
}

void MongolTextLayout::setAlignment(Qt::Alignment alignment) {
    alignment &= Qt::AlignVertical_Mask;
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    m_dirty = true;
}

void MongolTextLayout::setExtent(qreal extent) {
    extent = std::max<qreal>(extent, 0);
    if (extent == m_extent)
        return;
    // An unwrapped column aligned to the top does not depend on the extent: keep its layout.
    const qreal before = lineWidthForLayout();
    m_extent = extent;
    if (lineWidthForLayout() != before)
        m_dirty = true;
}

void MongolTextLayout::setMaxLines(int maxLines) {
    maxLines = std::max(maxLines, 0);
    if (maxLines == m_maxLines)
        return;
    m_maxLines = maxLines;
    m_dirty = true;
}

void MongolTextLayout::setElideMode(Qt::TextElideMode mode) {
    if (mode == m_elideMode)
        return;
    m_elideMode = mode;
    m_dirty = true;
}

void MongolTextLayout::setWrap(bool wrap) {
    if (wrap == m_wrap)
        return;
    m_wrap = wrap;
    m_dirty = true;
}

QSizeF MongolTextLayout::size() const {
    ensureLayout();
    return m_size;
}

int MongolTextLayout::lineCount() const {
    ensureLayout();
    return m_layout.lineCount();
}

bool MongolTextLayout::truncated() const {
    ensureLayout();
    return m_truncated;
}

QString MongolTextLayout::displayText() const {
    ensureLayout();
    QString text = m_layout.text();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

qreal MongolTextLayout::lineWidthForLayout() const {
    return m_extent > 0 && (m_wrap || m_alignment != Qt::AlignTop) ? m_extent : kUnbounded;
}

void MongolTextLayout::ensureLayout() const {
    if (!m_dirty)
        return;
    m_dirty = false;
    QString text = m_text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const qreal width = lineWidthForLayout();
    layoutText(text, width);
    if (!m_truncated || m_elideMode == Qt::ElideNone || m_layout.lineCount() == 0)
        return;

    // Text is left over after the last allowed column: end that column with an ellipsis.
    const QTextLine last = m_layout.lineAt(m_layout.lineCount() - 1);
    const int start = last.textStart();
    QString elided;
    if (width >= kUnbounded) {
        // The column ended at a forced break; it keeps its text and shows that more follows.
        elided = text.mid(start, last.textLength()).trimmed() + kEllipsis;
    } else {
        QString rest = text.mid(start);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        elided = QFontMetricsF(m_font).elidedText(rest, m_elideMode, width);
        if (elided.isEmpty())
            elided = kEllipsis;
    }
    layoutText(text.left(start) + elided, width);
    m_truncated = true;
}

void MongolTextLayout::layoutText(const QString& text, qreal lineWidth) const {
    const bool bounded = lineWidth < kUnbounded;
    m_layout.clearLayout();
    m_layout.setText(text);
    m_layout.setFont(m_font);
    QTextOption option;
    option.setWrapMode(m_wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    Qt::Alignment along = Qt::AlignLeft;
    if (bounded && m_alignment == Qt::AlignVCenter)
        along = Qt::AlignHCenter;
    else if (bounded && m_alignment == Qt::AlignBottom)
        along = Qt::AlignRight;
    option.setAlignment(along);
    if (!bounded)
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout.setTextOption(option);
    m_layout.setFormats(m_formats);

    m_truncated = false;
    QList<qreal> heights;
    qreal longest = 0;
    m_layout.beginLayout();
    for (;;) {
        if (m_maxLines > 0 && heights.size() == m_maxLines) {
            const QTextLine last = m_layout.lineAt(heights.size() - 1);
            m_truncated = last.textStart() + last.textLength() < text.size();
            break;
        }
        QTextLine line = m_layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        heights.append(line.height());
        longest = std::max(longest, line.naturalTextWidth());
    }
    m_layout.endLayout();

    // Columns run left to right, and a line turned clockwise has its top on the right: so the
    // first line takes the largest y of the layout.
    qreal total = 0;
    for (qreal h : heights)
        total += h;
    qreal y = total;
    for (int i = 0; i < heights.size(); ++i) {
        y -= heights[i];
        m_layout.lineAt(i).setPosition(QPointF(0, y));
    }
    m_size = QSizeF(total, bounded ? std::min(longest, lineWidth) : longest);
}

QRectF MongolTextLayout::mapFromLayout(const QRectF& rect) const {
    // Turning clockwise maps the layout's (x, y) to (width - y, x).
    return QRectF(m_size.width() - rect.bottom(), rect.left(), rect.height(), rect.width());
}

int MongolTextLayout::lineAt(qreal x) const {
    const int count = m_layout.lineCount();
    if (count == 0)
        return -1;
    const qreal y = m_size.width() - x;
    for (int i = 0; i < count; ++i) {
        const QTextLine line = m_layout.lineAt(i);
        if (y >= line.y())
            return i;
    }
    return count - 1;
}

QRectF MongolTextLayout::lineRect(int index) const {
    ensureLayout();
    if (index < 0 || index >= m_layout.lineCount())
        return {};
    const QTextLine line = m_layout.lineAt(index);
    return mapFromLayout(QRectF(line.x(), line.y(), line.naturalTextWidth(), line.height()));
}

void MongolTextLayout::draw(QPainter* painter, const QPointF& origin, const QColor& pen,
                            const QList<QTextLayout::FormatRange>& selections) const {
    ensureLayout();
    painter->save();
    painter->translate(origin.x() + m_size.width(), origin.y());
    painter->rotate(90);
    painter->setPen(pen);
    m_layout.draw(painter, QPointF(0, 0), selections);
    painter->restore();
}

int MongolTextLayout::positionAt(const QPointF& point) const {
    ensureLayout();
    const int index = lineAt(point.x());
    if (index < 0)
        return 0;
    return m_layout.lineAt(index).xToCursor(point.y(), QTextLine::CursorBetweenCharacters);
}

int MongolTextLayout::characterAt(const QPointF& point) const {
    ensureLayout();
    if (point.x() < 0 || point.x() >= m_size.width())
        return -1;
    const int index = lineAt(point.x());
    if (index < 0)
        return -1;
    const QTextLine line = m_layout.lineAt(index);
    if (point.y() < line.x() || point.y() >= line.x() + line.naturalTextWidth())
        return -1;
    const int position = line.xToCursor(point.y(), QTextLine::CursorOnCharacter);
    return position < line.textStart() + line.textLength() ? position : -1;
}

QRectF MongolTextLayout::cursorRect(int position, qreal width) const {
    ensureLayout();
    const int count = m_layout.lineCount();
    if (count == 0)
        return {};
    QTextLine line = m_layout.lineForTextPosition(position);
    if (!line.isValid())
        line = m_layout.lineAt(position <= 0 ? 0 : count - 1);
    const qreal x = line.cursorToX(position);
    return mapFromLayout(QRectF(x, line.y(), width, line.height()));
}

QList<QRectF> MongolTextLayout::rangeRects(int from, int to) const {
    ensureLayout();
    QList<QRectF> rects;
    if (from > to)
        std::swap(from, to);
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const int start = std::max(from, line.textStart());
        const int end = std::min(to, line.textStart() + line.textLength());
        if (start >= end)
            continue;
        const qreal x1 = line.cursorToX(start);
        const qreal x2 = line.cursorToX(end);
        rects.append(mapFromLayout(QRectF(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height())));
    }
    return rects;
}

int MongolTextLayout::movedPosition(int position, int steps) const {
    ensureLayout();
    position = std::clamp(position, 0, int(m_layout.text().size()));
    for (; steps > 0; --steps)
        position = m_layout.nextCursorPosition(position);
    for (; steps < 0; ++steps)
        position = m_layout.previousCursorPosition(position);
    return position;
}
