#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// One run of a MongolRichText: its text and how it looks. A span with a handler on `tapped` (or
// with `link` set) is a link: the pointer turns into a hand over it and a click on it emits
// `tapped`.
class MongolSpan : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    // Invalid (the default): the colour of the rich text.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(bool underline READ underline WRITE setUnderline NOTIFY changed)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY changed)
    // Empty: the family of the rich text's font.
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY changed)
    Q_PROPERTY(bool link READ isLink WRITE setLink NOTIFY changed)

public:
    using QObject::QObject;

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool underline() const { return m_underline; }
    void setUnderline(bool underline);
    bool bold() const { return m_bold; }
    void setBold(bool bold);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString& family);
    bool isLink() const;
    void setLink(bool link);

Q_SIGNALS:
    void changed();
    void tapped();

private:
    QString m_text;
    QColor m_color;
    bool m_underline = false;
    bool m_bold = false;
    QString m_fontFamily;
    bool m_link = false;
};
