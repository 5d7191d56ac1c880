#pragma once

#include "account/SharedUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <qcorotask.h>

// The names the host gives the application decide where the settings file lives.
inline void useApplicationNames() {
    QCoreApplication::setOrganizationName(QStringLiteral("com.corvane.app"));
    QCoreApplication::setApplicationName(QStringLiteral("tavelo_pc"));
}

// A fresh process as far as the settings are concerned: the store is closed and opened again.
inline void restartStore() {
    QCoro::waitFor(SharedUtil::flushKeychain());
    SharedUtil::closeForTests();
    QCoro::waitFor(SharedUtil::open());
}

// The raw bytes of the settings file, as another program would read them.
inline QByteArray settingsFileBytes() {
    QFile file(SharedUtil::fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a key straight into the file, as an older installation would have left it.
inline void writeRaw(const QString& key, const QString& value) {
    QSettings raw(SharedUtil::fileName(), QSettings::IniFormat);
    raw.setValue(key, value);
    raw.sync();
}
