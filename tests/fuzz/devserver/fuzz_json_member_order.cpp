// Arbitrary text into the member-order reader. It answers only for what the JSON reader takes
// as one object, and then names exactly that object's members, in the order written.

#include "JsonMemberOrder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList keys = JsonMemberOrder::topLevelKeys(text);
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject()) {
        if (!keys.isEmpty())
            __builtin_trap();
        return 0;
    }
    // A repeated member is named each time it was written; the parsed object keeps it once.
    const QStringList members = document.object().keys();
    if (QSet<QString>(keys.begin(), keys.end()) != QSet<QString>(members.begin(), members.end()))
        __builtin_trap();
    if (keys.size() < members.size())
        __builtin_trap();

    // Written out again, the members come in the reader's own order, once each.
    const QByteArray rewritten = document.toJson(QJsonDocument::Compact);
    if (JsonMemberOrder::topLevelKeys(rewritten) != members)
        __builtin_trap();
    return 0;
}
