/*
 * Setters for a span's text and look: each one stores the new value and emits changed only when it
 * differs, so each real change produces exactly one signal.
 */
#include "MongolSpan.h"

#include <QMetaMethod>

void MongolSpan::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

void MongolSpan::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
}

void MongolSpan::setUnderline(bool underline) {
    if (underline == m_underline)
        return;
    m_underline = underline;
    emit changed();
}

void MongolSpan::setBold(bool bold) {
    if (bold == m_bold)
        return;
    m_bold = bold;
    emit changed();
}

void MongolSpan::setFontFamily(const QString& family) {
    if (family == m_fontFamily)
        return;
    m_fontFamily = family;
    emit changed();
}

// A span counts as a link when link is set or when anything is connected to tapped; the tapped
// signal's meta-method is looked up once and kept in a static.
bool MongolSpan::isLink() const {
    static const QMetaMethod tappedSignal = QMetaMethod::fromSignal(&MongolSpan::tapped);
    return m_link || isSignalConnected(tappedSignal);
}

void MongolSpan::setLink(bool link) {
    if (link == m_link)
        return;
    m_link = link;
    emit changed();
}
