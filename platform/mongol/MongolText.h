#pragma once

#include "MongolTextItem.h"

// A vertical text: one colour, one font; columns break at the item's height, at most maxLines of
// them, the last one elided when `elide` is not Qt.ElideNone.
class MongolText : public MongolTextItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(Qt::TextElideMode elide READ elide WRITE setElide NOTIFY elideChanged)

public:
    explicit MongolText(QQuickItem* parent = nullptr);

    QString text() const { return m_layout.text(); }
    void setText(const QString& text);
    Qt::TextElideMode elide() const { return m_elide; }
    void setElide(Qt::TextElideMode elide);

Q_SIGNALS:
    void textChanged();
    void elideChanged();

private:
    Qt::TextElideMode m_elide = Qt::ElideNone;
};
