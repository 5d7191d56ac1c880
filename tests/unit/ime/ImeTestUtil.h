#pragma once

#include <QString>
#include <QStringList>

// Candidates are written in the tests as their glyph codes: "E266 E2C3" for one candidate,
// and lists of them separated by ",".
inline QString glyphs(const QString& codes) {
    QString out;
    for (const QString& code : codes.split(u' ', Qt::SkipEmptyParts))
        out.append(QChar(char16_t(code.toUShort(nullptr, 16))));
    return out;
}

inline QStringList glyphList(const QString& candidates) {
    QStringList out;
    for (const QString& candidate : candidates.split(u',', Qt::SkipEmptyParts))
        out.append(glyphs(candidate));
    return out;
}

inline QString codes(const QString& candidate) {
    QStringList out;
    for (const QChar ch : candidate)
        out.append(QString::number(ch.unicode(), 16).toUpper());
    return out.join(u' ');
}

inline QString codeList(const QStringList& candidates) {
    QStringList out;
    for (const QString& candidate : candidates)
        out.append(codes(candidate));
    return out.join(u',');
}
