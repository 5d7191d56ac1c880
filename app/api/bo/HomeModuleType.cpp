/*
 * Maps each home section type to its JSON code and back.
 */
#include "api/bo/HomeModuleType.h"

const QList<HomeModuleType>& HomeModuleType::values() {
    static const QList<HomeModuleType> all{banner, singer, album, song, certificate, download, ccp, unknown};
    return all;
}

QJsonValue HomeModuleType::code() const {
    if (_value == unknown)
        return QStringLiteral("unknown");
    // Codes are the enum order plus one: banner is 1 and ccp is 7.
    return int(_value) + 1;
}

HomeModuleType HomeModuleType::fromJson(const QJsonValue& json) {
    for (const HomeModuleType& type : values()) {
        const QJsonValue code = type.code();
        // Numbers compare by value, so 2.0 gives singer, but the text "2" matches no number and
        // falls to unknown.
        if (code.isDouble() ? (json.isDouble() && json.toDouble() == code.toDouble()) : json == code)
            return type;
    }
    return unknown;
}
