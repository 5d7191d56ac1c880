#pragma once

#include "base/UiDoors.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What one standard message dialog shows and what its buttons do. The drawn dialog binds to
// it; the caller's actions decide how the dialog closes.
class MongolDialogController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the dialog door")
    Q_PROPERTY(QString content READ content CONSTANT)
    Q_PROPERTY(bool hasTitle READ hasTitle CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool hasConfirm READ hasConfirm CONSTANT)
    Q_PROPERTY(QString confirmText READ confirmText CONSTANT)
    Q_PROPERTY(bool hasCancel READ hasCancel CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)

public:
    MongolDialogController(QString content, MongolDialogOptions options, QObject* parent = nullptr);

    QString content() const { return _content; }
    bool hasTitle() const { return _options.title.has_value(); }
    QString title() const { return _options.title.value_or(QString()); }
    bool hasConfirm() const { return bool(_options.onConfirm); }
    QString confirmText() const;
    bool hasCancel() const { return bool(_options.onCancel); }
    QString cancelText() const;
    bool barrierDismissible() const { return _options.barrierDismissible; }

    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

private:
    QString _content;
    MongolDialogOptions _options;
};
