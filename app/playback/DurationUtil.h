#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The text shown beside the seek bar.
class DurationUtil : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Two-digit minutes and seconds within the hour ("03:05"), seconds truncated; the hours are
    // not shown (1:02:03 reads 02:03).
    static QString mmss(std::chrono::microseconds duration);
    // The same for QML, from seconds.
    Q_INVOKABLE QString mmssOf(double seconds) const;
};
