#include "ime/core/CandidatePanelGeometry.h"

#include <algorithm>

namespace ime::candidate_panel {

int pageCount(int candidateCount) {
    return candidateCount <= 0 ? 0 : (candidateCount + pageSize - 1) / pageSize;
}

int shownPage(int candidateCount, int pageIndex) {
    return std::clamp(pageIndex, 0, std::max(0, pageCount(candidateCount) - 1));
}

bool isLastPage(int candidateCount, int pageIndex) {
    return candidateCount > 0 ? pageIndex == (candidateCount - 1) / pageSize : pageIndex == 0;
}

PageRange hardPageRange(int candidateCount, int pageIndex) {
    if (candidateCount <= 0)
        return {};
    const int first = shownPage(candidateCount, pageIndex) * pageSize;
    return {first, std::min(pageSize, candidateCount - first)};
}

QString digitForCell(int index) {
    return QString(QChar(u"1234567890"[((index % pageSize) + pageSize) % pageSize]));
}

QString cellLabel(int index, const QString& candidate) {
    return digitForCell(index) + QStringLiteral(". ") + candidate;
}

double hardPanelWidth(int shownCount) {
    return cellWidth * std::max(0, shownCount);
}

QPointF hardPanelPosition(QPointF caretPoint, double caretSize, QSizeF window, int shownCount) {
    const double w = hardPanelWidth(shownCount);
    double left = caretPoint.x();
    if (caretPoint.x() + w >= window.width())
        left = caretPoint.x() - w - caretSize;
    double top = caretPoint.y();
    if (caretPoint.y() + hardPanelHeight >= window.height())
        top = caretPoint.y() - hardPanelHeight - caretSize;
    return {left, top};
}

double softPanelLeft(QPointF caretPoint, double caretSize, double windowWidth, int candidateCount) {
    const double w0 = cellWidth * std::clamp(candidateCount, 0, 5);
    if (caretPoint.x() + w0 >= windowWidth)
        return caretPoint.x() - w0 - caretSize;
    return caretPoint.x();
}

double softPanelBottomMargin(double windowHeight, double keyboardTop) {
    return windowHeight - keyboardTop;
}

QSizeF softPanelSize(int candidateCount, double longestCandidateWidth, double pendingTextWidth,
                     double pendingTextHeight) {
    const double w0 = cellWidth * std::clamp(candidateCount, 0, 5);
    const double tw = std::max(longestCandidateWidth, softMinTextWidth);
    return {std::max(w0, pendingTextWidth + 16.0), tw + pendingTextHeight + 32.0};
}

int longestCandidateIndex(const QStringList& candidates) {
    int best = -1;
    for (int i = 0; i < candidates.size(); ++i) {
        if (best < 0 || candidates[i].size() > candidates[best].size())
            best = i;
    }
    return best;
}

} // namespace ime::candidate_panel
