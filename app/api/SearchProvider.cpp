/*
 * Posts the typed text as "str" to the search path and decodes songs and singers.
 */
#include "api/SearchProvider.h"

QCoro::Task<std::optional<SearchBo>> SearchProvider::search(QString text) {
    return postModel(SearchBo::fromJson, QStringLiteral("/pcsong/search"),
                     {.body = OrderedJson{{QStringLiteral("str"), text}}});
}
