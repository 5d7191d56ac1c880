#pragma once

#include <QJsonObject>
#include <QJsonValue>

// One message of the QR-code login socket.
struct LoginTcpBo {
    qint64 type = 0;
    // Kept as sent; what it holds depends on `type`.
    QJsonValue content = QJsonValue(QJsonValue::Null);

    // Throws JsonDecodeError.
    static LoginTcpBo fromJson(const QJsonObject& json);

    bool operator==(const LoginTcpBo& other) const = default;
};
