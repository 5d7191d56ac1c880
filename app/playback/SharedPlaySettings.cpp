#include "playback/SharedPlaySettings.h"

#include "account/SharedUtil.h"

std::optional<QString> SharedPlaySettings::playingSongId() const {
    return SharedUtil::getStringNullable(SharedKey::playingSongId);
}

QString SharedPlaySettings::playMode() const {
    return SharedUtil::getString(SharedKey::playMode, QStringLiteral("loop"));
}

double SharedPlaySettings::volume() const {
    return SharedUtil::getDouble();
}

void SharedPlaySettings::setPlayingSongId(const QString& id) {
    SharedUtil::put(SharedKey::playingSongId, id);
}

void SharedPlaySettings::setPlayMode(const QString& text) {
    SharedUtil::put(SharedKey::playMode, text);
}

void SharedPlaySettings::setVolume(double volume) {
    SharedUtil::put(SharedKey::volume, volume);
}
