#pragma once

#include "playback/PlayMode.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The play-mode button's icon: repeat for loop, repeat-one for single, shuffle for random.
class PlayModeIcon : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static QString of(PlayMode mode);
    // The mode as the play service hands it to QML.
    Q_INVOKABLE QString of(int mode) const { return of(PlayMode(mode)); }
};
