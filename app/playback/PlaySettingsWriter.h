#pragma once

#include <QObject>

class PlayService;
class PlaySettings;

// Keeps the play service's current song id, mode and volume in the settings as they change.
// Out-of-range volumes are not stored: the service puts them right at once, and the value it
// settles on is the one stored.
class PlaySettingsWriter : public QObject {
    Q_OBJECT
public:
    PlaySettingsWriter(PlayService& service, PlaySettings& settings, QObject* parent = nullptr);

private:
    PlayService& _service;
    PlaySettings& _settings;
};
