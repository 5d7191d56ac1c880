#pragma once

#include "kit/Waits.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

class QQmlEngine;
class QJSEngine;

namespace kit {
class Navigator;
}

// The signed-in session: who is signed in and their avatar, as two reactive texts, and the
// transitions between signed out and signed in.
//
// The composition root makes it once the settings are open and registers it; the views'
// `UserUtil` is that instance, and the static operations act on the registered one.
class UserUtil : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString userId READ userId NOTIFY userIdChanged)
    Q_PROPERTY(QString cover READ cover NOTIFY coverChanged)
    Q_PROPERTY(bool isLogin READ isLogin NOTIFY userIdChanged)

public:
    // Reads the values from the settings; sign-out returns to the home tab through `navigator`.
    explicit UserUtil(kit::Navigator& navigator, QObject* parent = nullptr);

    // The views' session: the registered one.
    static UserUtil* create(QQmlEngine*, QJSEngine*);

    QString userId() const { return _userId; }
    QString cover() const { return _cover; }
    static bool isLogin();

    // Stores user id, cover and token (in that order), then sets cover and after it userId, so
    // that observers of userId already find the new cover.
    static void login(const QString& userId, const QString& cover, const QString& token);
    // Forgets the session without a word or a move.
    static void logoutMute();
    // The user's own sign-out: a short pause, forget, then back to the home tab alone.
    static QCoro::Task<> logout();

    // Reads the values from the settings again (tests simulate a restart with it).
    static void reloadForTests();

signals:
    void userIdChanged();
    void coverChanged();

private:
    QCoro::Task<> _followStoredSession();
    void _setUserId(const QString& value);
    void _setCover(const QString& value);

    kit::Navigator& _navigator;
    QString _userId;
    QString _cover;
    // The sign-out's pause: it ends, without signing out, when the session goes.
    kit::Waits _waits;
};
