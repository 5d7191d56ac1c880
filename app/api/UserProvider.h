#pragma once

#include "api/BaseApiProvider.h"
#include "api/bo/SongBo.h"
#include "api/bo/UserBo.h"
#include "api/bo/VipRecordBo.h"

// The signed-in user and the membership pages.
class UserProvider : public BaseApiProvider {
public:
    using BaseApiProvider::BaseApiProvider;

    QCoro::Task<std::optional<UserBo>> info();
    // The songs of a membership list (the "id" of the members' song page).
    QCoro::Task<std::optional<QList<SongBo>>> vipSong(QString memberId);
    QCoro::Task<std::optional<QList<VipRecordBo>>> vipBuyList();
};
