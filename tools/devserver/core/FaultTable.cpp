#include "FaultTable.h"

#include <QJsonArray>
#include <QUrl>
#include <algorithm>

namespace {

const QList<QPair<QString, Fault::Kind>>& kindNames() {
    static const QList<QPair<QString, Fault::Kind>> names{
        {QStringLiteral("delay"), Fault::Kind::Delay},
        {QStringLiteral("status"), Fault::Kind::Status},
        {QStringLiteral("empty"), Fault::Kind::Empty},
        {QStringLiteral("malformed"), Fault::Kind::Malformed},
        {QStringLiteral("mistyped"), Fault::Kind::Mistyped},
        {QStringLiteral("errorCode"), Fault::Kind::ErrorCode},
        {QStringLiteral("logoutMute"), Fault::Kind::LogoutMute},
        {QStringLiteral("drop"), Fault::Kind::Drop},
        {QStringLiteral("trickle"), Fault::Kind::Trickle},
        {QStringLiteral("redirect"), Fault::Kind::Redirect},
        {QStringLiteral("picture"), Fault::Kind::Picture},
        {QStringLiteral("emptyList"), Fault::Kind::EmptyList},
        {QStringLiteral("endless"), Fault::Kind::Endless},
        {QStringLiteral("gzip"), Fault::Kind::Gzip},
        {QStringLiteral("bigFrame"), Fault::Kind::BigFrame},
        {QStringLiteral("silent"), Fault::Kind::Silent},
    };
    return names;
}

QJsonValue spoilValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return 12345;
    case QJsonValue::Double:
        return QStringLiteral("not-a-number");
    case QJsonValue::Bool:
        return QStringLiteral("true");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Array:
        return QStringLiteral("list");
    default:
        return QJsonArray{};
    }
}

} // namespace

bool Fault::fromJson(const QJsonObject& object, Fault* fault, QString* error) {
    Fault f;
    f.path = object.value(QStringLiteral("path")).toString();
    if (!f.path.startsWith(QLatin1Char('/'))) {
        *error = QStringLiteral("\"path\" must be a path starting with /");
        return false;
    }
    const QString kind = object.value(QStringLiteral("kind")).toString();
    bool known = false;
    for (const auto& [name, value] : kindNames()) {
        if (name == kind) {
            f.kind = value;
            known = true;
        }
    }
    if (!known) {
        *error = QStringLiteral("unknown \"kind\" %1").arg(kind);
        return false;
    }
    const QJsonValue times = object.value(QStringLiteral("times"));
    if (!times.isUndefined() && !times.isDouble()) {
        *error = QStringLiteral("\"times\" must be a number");
        return false;
    }
    f.remaining = times.isUndefined() ? 1 : times.toInt();
    f.delayMs = qBound(0, object.value(QStringLiteral("delayMs")).toInt(), 600'000);
    if (f.kind == Kind::Delay && f.delayMs == 0) {
        *error = QStringLiteral("a delay needs \"delayMs\"");
        return false;
    }
    f.status = object.value(QStringLiteral("status")).toInt(500);
    if (f.status < 100 || f.status > 599) {
        *error = QStringLiteral("\"status\" must be an HTTP status");
        return false;
    }
    f.errorCode = object.value(QStringLiteral("errorCode"));
    if (f.kind == Kind::ErrorCode && f.errorCode.isUndefined()) {
        *error = QStringLiteral("an errorCode fault needs \"errorCode\"");
        return false;
    }
    f.chunkBytes = qBound(1, object.value(QStringLiteral("chunkBytes")).toInt(100), 1 << 20);
    f.intervalMs = qBound(1, object.value(QStringLiteral("intervalMs")).toInt(1000), 600'000);
    f.location = object.value(QStringLiteral("location")).toString();
    if (f.kind == Kind::Redirect && !QUrl(f.location, QUrl::StrictMode).isValid()) {
        *error = QStringLiteral("a redirect needs a \"location\" address");
        return false;
    }
    f.width = qBound(1, object.value(QStringLiteral("width")).toInt(5600), 20000);
    f.height = qBound(1, object.value(QStringLiteral("height")).toInt(5600), 20000);
    f.format = object.value(QStringLiteral("format")).toString(QStringLiteral("jpeg"));
    if (f.kind == Kind::Picture && f.format != QLatin1String("jpeg") && f.format != QLatin1String("png") &&
        f.format != QLatin1String("svg")) {
        *error = QStringLiteral("a picture's \"format\" is \"jpeg\", \"png\" or \"svg\"");
        return false;
    }
    f.svg = object.value(QStringLiteral("svg")).toString();
    const QJsonValue bytes = object.value(QStringLiteral("bytes"));
    if (!bytes.isUndefined() && (!bytes.isDouble() || bytes.toDouble() < 0)) {
        *error = QStringLiteral("\"bytes\" must be a number of bytes");
        return false;
    }
    f.bytes = qint64(bytes.toDouble());
    if (f.kind == Kind::BigFrame && f.bytes == 0)
        f.bytes = qint64(64) * 1024 * 1024;
    f.announce = object.value(QStringLiteral("announce")).toBool(true);
    f.ratio = qBound(0, object.value(QStringLiteral("ratio")).toInt(0), 1000);
    f.frameBytes = qMax(qint64(0), qint64(object.value(QStringLiteral("frameBytes")).toDouble()));
    if (f.kind == Kind::Redirect) {
        f.status = object.value(QStringLiteral("status")).toInt(302);
        if (f.status < 300 || f.status > 399) {
            *error = QStringLiteral("a redirect's \"status\" must be a 3xx status");
            return false;
        }
    }
    if (object.value(QStringLiteral("msg")).isString())
        f.msg = object.value(QStringLiteral("msg")).toString();
    for (const QJsonValue& member : object.value(QStringLiteral("members")).toArray())
        f.members.append(member.toString());
    *fault = f;
    return true;
}

QJsonObject Fault::toJson() const {
    QString kindName;
    for (const auto& [name, value] : kindNames()) {
        if (value == kind)
            kindName = name;
    }
    QJsonObject object{{QStringLiteral("path"), path},
                       {QStringLiteral("kind"), kindName},
                       {QStringLiteral("times"), remaining},
                       {QStringLiteral("delayMs"), delayMs}};
    if (kind == Kind::Status)
        object.insert(QStringLiteral("status"), status);
    if (kind == Kind::ErrorCode)
        object.insert(QStringLiteral("errorCode"), errorCode);
    if (kind == Kind::Trickle) {
        object.insert(QStringLiteral("chunkBytes"), chunkBytes);
        object.insert(QStringLiteral("intervalMs"), intervalMs);
    }
    if (kind == Kind::Picture) {
        object.insert(QStringLiteral("width"), width);
        object.insert(QStringLiteral("height"), height);
        object.insert(QStringLiteral("format"), format);
    }
    if (kind == Kind::Picture && !svg.isEmpty())
        object.insert(QStringLiteral("svg"), svg);
    if (kind == Kind::Redirect) {
        object.insert(QStringLiteral("status"), status);
        object.insert(QStringLiteral("location"), location);
    }
    if (kind == Kind::Endless || kind == Kind::Gzip || kind == Kind::BigFrame)
        object.insert(QStringLiteral("bytes"), double(bytes));
    if (kind == Kind::Endless)
        object.insert(QStringLiteral("announce"), announce);
    if (kind == Kind::Gzip)
        object.insert(QStringLiteral("ratio"), ratio);
    if (kind == Kind::BigFrame)
        object.insert(QStringLiteral("frameBytes"), double(frameBytes));
    if (msg)
        object.insert(QStringLiteral("msg"), *msg);
    if (!members.isEmpty())
        object.insert(QStringLiteral("members"), QJsonArray::fromStringList(members));
    return object;
}

bool Fault::matches(const QString& requestPath) const {
    if (path.endsWith(QLatin1Char('*')))
        return requestPath.startsWith(QStringView(path).chopped(1));
    return requestPath == path;
}

QJsonObject Fault::spoil(const QJsonObject& reply) const {
    QJsonObject spoiled = reply;
    for (auto it = spoiled.begin(); it != spoiled.end(); ++it) {
        const bool envelope = it.key() == QLatin1String("errorCode") || it.key() == QLatin1String("msg");
        const bool chosen = members.isEmpty() ? !envelope : members.contains(it.key());
        if (chosen)
            it.value() = spoilValue(it.value());
    }
    return spoiled;
}

std::optional<Fault> FaultTable::take(const QString& path) {
    for (qsizetype i = 0; i < _faults.size(); ++i) {
        if (!_faults[i].matches(path))
            continue;
        Fault fault = _faults[i];
        if (_faults[i].remaining > 0 && --_faults[i].remaining == 0)
            _faults.removeAt(i);
        return fault;
    }
    return std::nullopt;
}

const Fault* FaultTable::peek(const QString& path) const {
    for (const Fault& fault : _faults) {
        if (fault.matches(path))
            return &fault;
    }
    return nullptr;
}

bool FaultTable::has(const QString& path) const {
    return std::any_of(_faults.cbegin(), _faults.cend(),
                       [&](const Fault& fault) { return fault.matches(path); });
}

QJsonArray FaultTable::toJson() const {
    QJsonArray list;
    for (const Fault& fault : _faults)
        list.append(fault.toJson());
    return list;
}
