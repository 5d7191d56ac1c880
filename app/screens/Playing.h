#pragma once

#include "screens/ShareDoor.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

// Opens and closes the playing page, a full-window layer over the application, and tells
// whether it is open. One lives for the whole process, registered by the root.
class Playing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // True from the moment the page is asked to open until it has slid away (or is asked to).
    Q_PROPERTY(bool playingShowing READ playingShowing NOTIFY playingShowingChanged)

public:
    static inline const QString component = QStringLiteral("qrc:/qt/qml/Tavelo/Screens/PlayingPage.qml");

    // `share` is lent to each page's controller (may be null: the share button does nothing). There
    // is no constructor without arguments, so that QML asks create() for the registered one.
    explicit Playing(std::unique_ptr<ShareDoor> share, QObject* parent = nullptr);
    ~Playing() override;

    static Playing* find();
    static Playing* create(QQmlEngine*, QJSEngine*);

    bool playingShowing() const { return _playingShowing; }

    // Opens the page; while it (or any dialog) is open, slides it away instead.
    Q_INVOKABLE void show();

signals:
    void playingShowingChanged();

private:
    QCoro::Task<> _open();
    // Slides the open page away.
    void _collapse();
    void _setPlayingShowing(bool showing);

    std::unique_ptr<ShareDoor> _share;
    bool _playingShowing = false;
};
