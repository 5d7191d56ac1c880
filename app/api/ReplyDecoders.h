#pragma once

#include "api/bo/UserBo.h"

#include <QJsonObject>
#include <QString>

// Decoders of the replies that are not a whole business object. Each throws JsonDecodeError
// on a reply it cannot read.
namespace ReplyDecoders {

// Operations that only report success read nothing.
QString emptyText(const QJsonObject& reply);
// The new album's id: member "num", a text or a number (its decimal text).
QString albumNum(const QJsonObject& reply);
// Whether the song is liked: the text form of member "isLike" is "1"; absent is false.
bool isLike(const QJsonObject& reply);
// The sharing address: member "link", a text.
QString shareLink(const QJsonObject& reply);
// The user: member "user", an object.
UserBo userInfo(const QJsonObject& reply);

} // namespace ReplyDecoders
