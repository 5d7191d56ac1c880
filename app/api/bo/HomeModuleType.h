#pragma once

#include <QJsonValue>
#include <QList>

// What a home section shows. Each member carries its JSON code; `unknown`'s code is the text
// "unknown".
class HomeModuleType {
public:
    enum Value { banner, singer, album, song, certificate, download, ccp, unknown };

    static const QList<HomeModuleType>& values();
    // The first member whose code equals `json` (numbers by value: 1 and 1.0 are both banner);
    // unknown when none does. The caller refuses an absent or null value.
    static HomeModuleType fromJson(const QJsonValue& json);

    constexpr HomeModuleType(Value value = unknown)
        : _value(value) {}
    constexpr Value value() const { return _value; }
    QJsonValue code() const;
    constexpr operator Value() const { return _value; }

private:
    Value _value;
};
