#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>

#include <chrono>

// One line of lyrics and the moment it starts.
struct LrcLineBo {
    Q_GADGET
    Q_PROPERTY(double time READ timeSeconds)
    Q_PROPERTY(QString text MEMBER text)
public:
    std::chrono::microseconds time{0};
    QString text;

    double timeSeconds() const { return double(time.count()) / 1e6; }
    // Time 0, no text.
    static const LrcLineBo& empty();

    bool operator==(const LrcLineBo& other) const { return time == other.time && text == other.text; }
    bool operator!=(const LrcLineBo& other) const { return !(*this == other); }
};

inline size_t qHash(const LrcLineBo& line, size_t seed = 0) {
    return qHashMulti(seed, qint64(line.time.count()), line.text);
}

Q_DECLARE_METATYPE(LrcLineBo)
