#include "playback/PlaySettingsWriter.h"

#include "playback/PlayService.h"
#include "playback/PlaySettings.h"

PlaySettingsWriter::PlaySettingsWriter(PlayService& service, PlaySettings& settings, QObject* parent)
    : QObject(parent)
    , _service(service)
    , _settings(settings) {
    connect(&_service, &PlayService::currentSongChanged, this,
            [this] { _settings.setPlayingSongId(_service.currentSong()->id); });
    connect(&_service, &PlayService::playModeChanged, this,
            [this] { _settings.setPlayMode(playModeText(_service.playMode())); });
    connect(&_service, &PlayService::volumeChanged, this, [this] {
        const double volume = _service.volume();
        if (volume >= 0.0 && volume <= 1.0)
            _settings.setVolume(volume);
    });
}
