#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Where the candidate panels go and what they show, as plain functions of the caret, the
// window and the candidates, so that the panels themselves only draw.
namespace ime::candidate_panel {

inline constexpr int pageSize = 10;
inline constexpr double cellWidth = 30.0;
inline constexpr double hardPanelHeight = 200.0;
inline constexpr double softMinTextWidth = 50.0;

int pageCount(int candidateCount);
// The page actually shown: a page that no longer exists (the list shrank after paging)
// shows as the last page.
int shownPage(int candidateCount, int pageIndex);
bool isLastPage(int candidateCount, int pageIndex);

// The candidates on the hard panel's page: indexes first .. first + count − 1.
struct PageRange {
    int first = 0;
    int count = 0;
};
PageRange hardPageRange(int candidateCount, int pageIndex);

// The number typed to pick a cell ("1" … "9", then "0") and its label.
QString digitForCell(int index);
QString cellLabel(int index, const QString& candidate);

// Top-left corner of the hard panel, beside the caret, flipped left or up when it would
// reach the window's right or bottom edge.
QPointF hardPanelPosition(QPointF caretPoint, double caretSize, QSizeF window, int shownCount);
double hardPanelWidth(int shownCount);

// The soft panel sits on the on-screen keys: its left edge and its distance from the bottom.
double softPanelLeft(QPointF caretPoint, double caretSize, double windowWidth, int candidateCount);
double softPanelBottomMargin(double windowHeight, double keyboardTop);
QSizeF softPanelSize(int candidateCount, double longestCandidateWidth, double pendingTextWidth,
                     double pendingTextHeight);
// The candidate with the most code units (the earliest among equals); -1 for none.
int longestCandidateIndex(const QStringList& candidates);

} // namespace ime::candidate_panel
