#pragma once

#include "VersionAnswer.h"

#include <QHostAddress>
#include <QString>

struct DevServerOptions {
    QString stateFolder;
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 0;
    bool quickTunes = false; // one short tune for every song: for tests
    int autoLoginMs = -1;    // scan and confirm every login code after this delay
    QString autoLoginUser;   // who scans; the first demo user when empty
    QString adminToken;      // random when empty
    VersionAnswer version;
};
