#include "ime/keyboard/MenkLayoutState.h"

#include "ime/core/MenkLayoutConverter.h"

namespace ime {

MenkLayoutState::MenkLayoutState(EmbedTextInput& keyboard, std::unique_ptr<MenkLayoutConverter> converter,
                                 QObject* parent)
    : CommonMongolLayoutState(keyboard, QStringLiteral("Menk"), std::move(converter), parent) {}

const QHash<QString, QString>& MenkLayoutState::_punctuationMap() {
    static const QHash<QString, QString> map{
        {QStringLiteral(","), QStringLiteral(u"\uE236")},
        {QStringLiteral("."), QStringLiteral(u"\uE237")},
        {QStringLiteral("!"), QStringLiteral(u"\uE250")},
        {QStringLiteral("^"), QStringLiteral(u"\uE235")},
        {QStringLiteral("*"), QStringLiteral(u"\uE25F")},
        {QStringLiteral("("), QStringLiteral(u"\uE253")},
        {QStringLiteral(")"), QStringLiteral(u"\uE254")},
        {QStringLiteral("<"), QStringLiteral(u"\uE255")},
        {QStringLiteral(">"), QStringLiteral(u"\uE256")},
        {QStringLiteral("["), QStringLiteral(u"\uE257")},
        {QStringLiteral("]"), QStringLiteral(u"\uE258")},
        {QStringLiteral(":"), QStringLiteral(u"\uE238")},
        {QStringLiteral("\""), QStringLiteral(u"\uE259  \uE25A")},
        {QStringLiteral("?"), QStringLiteral(u"\uE251")},
    };
    return map;
}

} // namespace ime
