/*
 * Setters for a single-style vertical text: an unchanged value returns early, otherwise the layout
 * is updated, the signal emitted, then relayout runs.
 */
#include "MongolText.h"

MongolText::MongolText(QQuickItem* parent)
    : MongolTextItem(parent) {}

void MongolText::setText(const QString& text) {
    if (text == m_layout.text())
        return;
    m_layout.setText(text);
    emit textChanged();
    relayout();
}

void MongolText::setElide(Qt::TextElideMode elide) {
    if (elide == m_elide)
        return;
    m_elide = elide;
    m_layout.setElideMode(elide);
    emit elideChanged();
    relayout();
}
