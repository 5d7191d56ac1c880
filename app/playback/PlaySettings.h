#pragma once

#include <QString>

#include <optional>

// What the play service keeps in the settings between runs: the current song's id, the play
// mode's stored text and the volume.
class PlaySettings {
public:
    virtual ~PlaySettings() = default;

    virtual std::optional<QString> playingSongId() const = 0;
    // The stored text; "loop" when nothing is stored.
    virtual QString playMode() const = 0;
    // 1.0 when nothing is stored.
    virtual double volume() const = 0;

    virtual void setPlayingSongId(const QString& id) = 0;
    virtual void setPlayMode(const QString& text) = 0;
    virtual void setVolume(double volume) = 0;
};
