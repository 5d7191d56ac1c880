#pragma once

#include "api/BaseApiProvider.h"
#include "api/bo/SearchBo.h"

// Songs and singers matching what the user typed.
class SearchProvider : public BaseApiProvider {
public:
    using BaseApiProvider::BaseApiProvider;

    QCoro::Task<std::optional<SearchBo>> search(QString text);
};
