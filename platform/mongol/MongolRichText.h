#pragma once

#include "MongolSpan.h"
#include "MongolTextItem.h"

#include <QQmlListProperty>

// A vertical text made of spans, each with its own colour, underline and tap handler:
//   MongolRichText { MongolSpan { text: "…" } MongolSpan { text: "…"; color: "blue"; onTapped: … } }
class MongolRichText : public MongolTextItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlListProperty<MongolSpan> spans READ spans NOTIFY spansChanged)
    Q_PROPERTY(QString text READ text NOTIFY spansChanged)
    Q_CLASSINFO("DefaultProperty", "spans")

public:
    explicit MongolRichText(QQuickItem* parent = nullptr);

    QQmlListProperty<MongolSpan> spans();
    QList<MongolSpan*> spanList() const { return m_spans; }
    void appendSpan(MongolSpan* span);
    void clearSpans();
    // The whole text: the spans' texts joined.
    QString text() const { return m_layout.text(); }

    // The index of the span under the item point (x, y), or -1.
    Q_INVOKABLE int spanAt(qreal x, qreal y) const;
    // The boxes (item coordinates) that span `index` covers.
    Q_INVOKABLE QList<QRectF> spanRects(int index) const;

Q_SIGNALS:
    void spansChanged();
    // A click on span `index`, after the span's own `tapped`.
    void spanTapped(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;

private:
    static void appendSpan(QQmlListProperty<MongolSpan>* list, MongolSpan* span);
    static qsizetype spanCount(QQmlListProperty<MongolSpan>* list);
    static MongolSpan* spanAtIndex(QQmlListProperty<MongolSpan>* list, qsizetype index);
    static void clearSpans(QQmlListProperty<MongolSpan>* list);
    void rebuild();
    int spanAtPosition(int position) const;

    QList<MongolSpan*> m_spans;
    QList<int> m_starts; // text position where each span begins
    int m_pressedSpan = -1;
};
