#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The scan-help page: three pictures from the static-content host, inside the page frame or
// on a bare page.
class ScanHelpController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the scan-help routes' binding")
    Q_PROPERTY(bool withFrame READ withFrame CONSTANT)
    Q_PROPERTY(QStringList pictures READ pictures CONSTANT)

public:
    explicit ScanHelpController(bool withFrame, QObject* parent = nullptr);

    bool withFrame() const { return _withFrame; }
    QStringList pictures() const;

private:
    bool _withFrame;
};
