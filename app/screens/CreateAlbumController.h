#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <optional>

// The album-name dialog: what its button and its field's submit do, and how it is asked.
class CreateAlbumController : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    static inline const QString component = QStringLiteral("qrc:/qt/qml/Tavelo/Screens/CreateAlbum.qml");

    // Opens the dialog; completes with the name, or nothing when it was dismissed.
    static QCoro::Task<std::optional<QString>> ask();

    // The entered text without surrounding white space; an empty one closes nothing.
    Q_INVOKABLE void submit(const QString& text);
};
