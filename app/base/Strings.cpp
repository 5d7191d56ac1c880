#include "base/Strings.h"

#include "kit/ServiceRegistry.h"

namespace {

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

QString fullName(const QString& language, const QString& country) {
    return language + QLatin1Char('_') + country;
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

std::unique_ptr<StringsLocale> StringsLocale::application() {
    auto locale = std::make_unique<StringsLocale>();
    locale->setLocale(QStringLiteral("mn"), QStringLiteral("CN"));
    locale->setFallbackLocale(QStringLiteral("mn"), QStringLiteral("CN"));
    return locale;
}

void StringsLocale::setLocale(const QString& language, const QString& country) {
    _current = Name{canonicalLanguage(language), canonicalCountry(country)};
}

void StringsLocale::setFallbackLocale(const QString& language, const QString& country) {
    _fallback = Name{canonicalLanguage(language), canonicalCountry(country)};
}

QString StringsLocale::tr(const QString& key) const {
    if (!_current)
        return key;
    if (auto text = lookIn(fullName(_current->language, _current->country), key))
        return *text;
    const auto& table = Strings::keys();
    for (auto entry = table.begin(); entry != table.end(); ++entry) {
        if (entry.key().startsWith(_current->language) && entry->contains(key))
            return entry->value(key);
    }
    if (_fallback) {
        if (auto text = lookIn(fullName(_fallback->language, _fallback->country), key))
            return *text;
        if (auto text = lookIn(_fallback->language, key))
            return *text;
    }
    return key;
}

QString Strings::tr(const QString& key) {
    const StringsLocale* locale = kit::ServiceRegistry::current().find<StringsLocale>();
    return locale ? locale->tr(key) : key;
}

QString Strings::trParams(const QString& key, const QMap<QString, QString>& parameters) {
    QString text = tr(key);
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        text.replace(QLatin1Char('@') + it.key(), it.value());
    return text;
}
