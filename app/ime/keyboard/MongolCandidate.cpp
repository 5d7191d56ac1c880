#include "ime/keyboard/MongolCandidate.h"

#include "ime/core/CandidatePanelGeometry.h"

#include <QFontMetricsF>

namespace ime {

namespace {

namespace panel = candidate_panel;

QFont bodyFont(int pixelSize) {
    QFont font(QStringLiteral("OnonSans"));
    font.setFamilies({QStringLiteral("OnonSans"), QStringLiteral("NotoSansSCSubset")});
    font.setPixelSize(pixelSize);
    return font;
}

// The theme's large and medium body styles.
constexpr int largeBody = 16;
constexpr int mediumBody = 14;

} // namespace

MongolCandidate::MongolCandidate(std::unique_ptr<MenkLayoutConverter> converter, InsertCallback onInsert,
                                 KeyboardTop keyboardTop, WindowSize windowSize, QObject* parent)
    : QObject(parent)
    , _logic(std::move(converter))
    , _onInsert(std::move(onInsert))
    , _keyboardTop(std::move(keyboardTop))
    , _windowSize(std::move(windowSize)) {
    connect(&_logic, &MongolCandidateLogic::shownChanged, this, &MongolCandidate::panelChanged);
    connect(&_logic, &MongolCandidateLogic::refreshed, this, &MongolCandidate::panelChanged);
}

void MongolCandidate::setCaretPoint(QPointF point) {
    if (point == _caretPoint)
        return;
    _caretPoint = point;
    if (isShown())
        emit panelChanged();
}

void MongolCandidate::setCaretSize(double size) {
    if (size == _caretSize)
        return;
    _caretSize = size;
    if (isShown())
        emit panelChanged();
}

void MongolCandidate::setSoftMode(bool soft) {
    if (soft == _softMode)
        return;
    _softMode = soft;
    if (isShown())
        emit panelChanged();
}

QStringList MongolCandidate::cells() const {
    const QStringList& all = _logic.suggestions();
    if (_softMode)
        return all;
    const panel::PageRange range = panel::hardPageRange(int(all.size()), _logic.pageIndex());
    QStringList labels;
    labels.reserve(range.count);
    for (int i = range.first; i < range.first + range.count; ++i)
        labels << panel::cellLabel(i, all.at(i));
    return labels;
}

QFont MongolCandidate::pendingFont() const {
    return bodyFont(_softMode ? mediumBody : largeBody);
}

QFont MongolCandidate::cellFont() const {
    return bodyFont(mediumBody);
}

double MongolCandidate::pendingHeight() const {
    return QFontMetricsF(pendingFont()).height();
}

QRectF MongolCandidate::panelRect() const {
    if (!isShown())
        return {};
    const QStringList& all = _logic.suggestions();
    const QSizeF window = _windowSize();
    const QFontMetricsF pending(pendingFont());
    const QFontMetricsF cell(cellFont());
    const double pendingWidth = pending.horizontalAdvance(_logic.layoutText());
    if (_softMode) {
        const int longest = panel::longestCandidateIndex(all);
        const double longestWidth = longest < 0 ? 0 : cell.horizontalAdvance(all.at(longest));
        const QSizeF size =
            panel::softPanelSize(int(all.size()), longestWidth, pendingWidth, pending.height());
        const double left = panel::softPanelLeft(_caretPoint, _caretSize, window.width(), int(all.size()));
        const double bottom = window.height() - panel::softPanelBottomMargin(window.height(), _keyboardTop());
        return {left, bottom - size.height(), size.width(), size.height()};
    }
    const panel::PageRange range = panel::hardPageRange(int(all.size()), _logic.pageIndex());
    double longest = 0;
    for (int i = range.first; i < range.first + range.count; ++i)
        longest = std::max(longest, cell.horizontalAdvance(panel::cellLabel(i, all.at(i))));
    const QPointF topLeft = panel::hardPanelPosition(_caretPoint, _caretSize, window, range.count);
    const double width = std::max(panel::hardPanelWidth(range.count), pendingWidth + 16);
    const double height = std::min(panel::hardPanelHeight, 8 + pending.height() + 1 + longest + 8);
    return {topLeft.x(), topLeft.y(), width, height};
}

void MongolCandidate::tapCell(int index) {
    std::optional<QString> text;
    if (_softMode) {
        text = _logic.tapSoftCell(index);
    } else {
        const panel::PageRange range =
            panel::hardPageRange(int(_logic.suggestions().size()), _logic.pageIndex());
        if (index < 0 || index >= range.count)
            return;
        text = _logic.tapHardCell(range.first + index);
    }
    if (text)
        _onInsert(*text);
}

} // namespace ime
