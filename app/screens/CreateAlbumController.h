#pragma once

#include "kit/Navigator.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <optional>

// The album-name dialog: what its button and its field's submit do, and how it is asked.
//   CreateAlbumController { navigator: Navigator }
class CreateAlbumController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The navigator whose top dialog a submitted name closes.
    Q_PROPERTY(kit::Navigator* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)

public:
    using QObject::QObject;

    // Opens the dialog over `navigator`; completes with the name, or nothing when it was dismissed.
    static QCoro::Task<std::optional<QString>> ask(kit::Navigator& navigator);

    kit::Navigator* navigator() const { return _navigator; }
    void setNavigator(kit::Navigator* navigator);

    // The entered text without surrounding white space; an empty one closes nothing.
    Q_INVOKABLE void submit(const QString& text);

signals:
    void navigatorChanged();

private:
    QPointer<kit::Navigator> _navigator;
};
