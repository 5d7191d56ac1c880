#include "screens/ScanHelpController.h"

#include "base/HostConfig.h"

ScanHelpController::ScanHelpController(bool withFrame, QObject* parent)
    : QObject(parent)
    , _withFrame(withFrame) {}

QStringList ScanHelpController::pictures() const {
    QStringList addresses;
    for (const char* path : {"/2/IMG_298371C71803-1.jpg", "/2/2022091502.jpg", "/2/2022091501.jpg"})
        addresses << HostConfig::staticUrl(QString::fromLatin1(path)).toString();
    return addresses;
}
