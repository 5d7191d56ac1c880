#pragma once

#include <QList>
#include <QString>

// The settings that survive a restart. Each member is stored under its key text; note that the
// user id's stored name is "userI" (installations in the field have it under that name).
enum class SharedKey { token, userId, cover, playMode, volume, playingSongId, deviceId, privacyAgreed };

inline QString sharedKeyName(SharedKey key) {
    switch (key) {
    case SharedKey::token:
        return QStringLiteral("token");
    case SharedKey::userId:
        return QStringLiteral("userI");
    case SharedKey::cover:
        return QStringLiteral("cover");
    case SharedKey::playMode:
        return QStringLiteral("playMode");
    case SharedKey::volume:
        return QStringLiteral("volume");
    case SharedKey::playingSongId:
        return QStringLiteral("playingSongId");
    case SharedKey::deviceId:
        return QStringLiteral("deviceId");
    case SharedKey::privacyAgreed:
        return QStringLiteral("privacyAgreed");
    }
    return {};
}

inline const QList<SharedKey>& allSharedKeys() {
    static const QList<SharedKey> keys{SharedKey::token,    SharedKey::userId,       SharedKey::cover,
                                       SharedKey::playMode, SharedKey::volume,       SharedKey::playingSongId,
                                       SharedKey::deviceId, SharedKey::privacyAgreed};
    return keys;
}
