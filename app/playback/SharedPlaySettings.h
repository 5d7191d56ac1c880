#pragma once

#include "playback/PlaySettings.h"

// The play service's settings in the application's settings store.
class SharedPlaySettings : public PlaySettings {
public:
    std::optional<QString> playingSongId() const override;
    QString playMode() const override;
    double volume() const override;

    void setPlayingSongId(const QString& id) override;
    void setPlayMode(const QString& text) override;
    void setVolume(double volume) override;
};
