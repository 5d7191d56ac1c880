#include "base/Strings.h"

#include <optional>

namespace {

struct LocaleName {
    QString language;
    QString country;
};

struct LocaleState {
    std::optional<LocaleName> current;
    std::optional<LocaleName> fallback;
};

LocaleState& localeState() {
    static LocaleState state;
    return state;
}

// Retired language codes are looked up under their current ones.
QString canonicalLanguage(const QString& code) {
    static const QMap<QString, QString> retired{
        {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")}, {QStringLiteral("tl"), QStringLiteral("fil")}};
    return retired.value(code, code);
}

QString canonicalCountry(const QString& code) {
    static const QMap<QString, QString> retired{
        {QStringLiteral("BU"), QStringLiteral("MM")}, {QStringLiteral("DD"), QStringLiteral("DE")},
        {QStringLiteral("FX"), QStringLiteral("FR")}, {QStringLiteral("TP"), QStringLiteral("TL")},
        {QStringLiteral("YD"), QStringLiteral("YE")}, {QStringLiteral("ZR"), QStringLiteral("CD")}};
    return retired.value(code, code);
}

QString fullName(const LocaleName& locale) {
    return locale.language + QLatin1Char('_') + locale.country;
}

std::optional<QString> lookIn(const QString& localeName, const QString& key) {
    const auto& table = Strings::keys();
    auto entry = table.find(localeName);
    if (entry == table.end())
        return std::nullopt;
    auto text = entry->find(key);
    if (text == entry->end())
        return std::nullopt;
    return *text;
}

} // namespace

const QMap<QString, QMap<QString, QString>>& Strings::keys() {
    static const QMap<QString, QMap<QString, QString>> table = [] {
        QMap<QString, QString> mn;
        for (const StringEntry& entry : mnCN())
            mn.insert(QString::fromUtf16(entry.key), QString::fromUtf16(entry.text));
        return QMap<QString, QMap<QString, QString>>{{QStringLiteral("mn_CN"), mn}};
    }();
    return table;
}

void Strings::setLocale(const QString& language, const QString& country) {
    localeState().current = LocaleName{canonicalLanguage(language), canonicalCountry(country)};
}

void Strings::setFallbackLocale(const QString& language, const QString& country) {
    localeState().fallback = LocaleName{canonicalLanguage(language), canonicalCountry(country)};
}

void Strings::clearLocale() {
    localeState() = LocaleState{};
}

QString Strings::tr(const QString& key) {
    const LocaleState& state = localeState();
    if (!state.current)
        return key;
    if (auto text = lookIn(fullName(*state.current), key))
        return *text;
    const auto& table = keys();
    for (auto entry = table.begin(); entry != table.end(); ++entry) {
        if (entry.key().startsWith(state.current->language) && entry->contains(key))
            return entry->value(key);
    }
    if (state.fallback) {
        if (auto text = lookIn(fullName(*state.fallback), key))
            return *text;
        if (auto text = lookIn(state.fallback->language, key))
            return *text;
    }
    return key;
}

QString Strings::trParams(const QString& key, const QMap<QString, QString>& parameters) {
    QString text = tr(key);
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        text.replace(QLatin1Char('@') + it.key(), it.value());
    return text;
}
