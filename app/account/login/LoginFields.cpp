#include "account/login/LoginFields.h"

#include <algorithm>

namespace {

// Control characters, line and paragraph separators and lone surrogates break the settings
// file's lines and the log's; the Menk codes (private use) and the joiners Mongolian needs stay.
bool isUnwanted(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return true;
    }
    return false;
}

std::optional<QString> textFault(const QString& what, const QString& text, qsizetype maxLength) {
    if (text.size() > maxLength)
        return QStringLiteral("its %1 is %2 characters long").arg(what).arg(text.size());
    const bool unwanted =
        std::any_of(text.begin(), text.end(), [](QChar c) { return isUnwanted(c) && !c.isSurrogate(); });
    if (unwanted || hasLoneSurrogate(text))
        return QStringLiteral("its %1 holds control characters").arg(what);
    return std::nullopt;
}

} // namespace

namespace LoginFields {

std::optional<QString> userFault(const UserBo& user) {
    const bool digits = !user.id.isEmpty() && std::all_of(user.id.begin(), user.id.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digits || user.id.size() > maxUserIdDigits)
        return QStringLiteral("its id is not a number of at most %1 digits").arg(maxUserIdDigits);
    if (auto fault = textFault(QStringLiteral("name"), user.name, maxNameLength))
        return fault;
    return textFault(QStringLiteral("avatar address"), user.photos, maxAddressLength);
}

std::optional<QString> tokenFault(const QString& token) {
    if (token.isEmpty())
        return QStringLiteral("it is empty");
    if (auto fault = textFault(QStringLiteral("text"), token, maxTokenLength))
        return fault;
    if (std::any_of(token.begin(), token.end(), [](QChar c) { return c.isSpace(); }))
        return QStringLiteral("it holds white space");
    return std::nullopt;
}

} // namespace LoginFields
