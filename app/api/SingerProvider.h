#pragma once

#include "api/BaseApiProvider.h"
#include "api/bo/SingerBo.h"
#include "api/bo/SingerDetailBo.h"

// Singers and their songs.
class SingerProvider : public BaseApiProvider {
public:
    using BaseApiProvider::BaseApiProvider;

    QCoro::Task<std::optional<SingerDetailBo>> singer(QString singerId);
    // An empty filter lists every singer.
    QCoro::Task<std::optional<QList<SingerBo>>> singers(QString filter);
};
