#include "JsonMemberOrder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace JsonMemberOrder {
namespace {

// Skips a JSON string starting at `i` (on its opening quote); returns the index after it.
qsizetype skipString(QByteArrayView json, qsizetype i) {
    for (++i; i < json.size(); ++i) {
        if (json[i] == '\\')
            ++i;
        else if (json[i] == '"')
            return i + 1;
    }
    return -1;
}

} // namespace

QStringList topLevelKeys(QByteArrayView json) {
    // Validate first, so the scan below may trust the text's structure.
    if (!QJsonDocument::fromJson(json.toByteArray()).isObject())
        return {};
    QStringList keys;
    int depth = 0;
    bool expectKey = false;
    for (qsizetype i = 0; i < json.size();) {
        const char c = json[i];
        if (c == '"') {
            const qsizetype end = skipString(json, i);
            if (end < 0)
                return {};
            if (depth == 1 && expectKey) {
                // Let the JSON reader undo the escapes of the key.
                const QByteArray wrapped = "[" + json.sliced(i, end - i).toByteArray() + "]";
                keys.append(QJsonDocument::fromJson(wrapped).array().at(0).toString());
                expectKey = false;
            }
            i = end;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
            expectKey = depth == 1 && c == '{';
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
        ++i;
    }
    return keys;
}

} // namespace JsonMemberOrder
