/*
 * Fetches the signed-in user's data: the user info through ReplyDecoders::userInfo, and two lists
 * decoded element by element through parseList. info() and vipBuyList() send no body of their own;
 * vipSong() sends the membership list's id as "memberid".
 */
#include "api/UserProvider.h"

#include "api/ReplyDecoders.h"

QCoro::Task<std::optional<UserBo>> UserProvider::info() {
    return postModel(ReplyDecoders::userInfo, QStringLiteral("/Pcuser/getUserInfo"));
}

QCoro::Task<std::optional<QList<SongBo>>> UserProvider::vipSong(QString memberId) {
    return postModel([](const QJsonObject& reply) { return parseList<SongBo>(reply, SongBo::fromJson); },
                     QStringLiteral("/Pcuser/getMemberSong"),
                     {.body = OrderedJson{{QStringLiteral("memberid"), memberId}}});
}

QCoro::Task<std::optional<QList<VipRecordBo>>> UserProvider::vipBuyList() {
    return postModel(
        [](const QJsonObject& reply) { return parseList<VipRecordBo>(reply, VipRecordBo::fromJson); },
        QStringLiteral("/Pcuser/getMemberList"));
}
