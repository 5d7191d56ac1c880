#pragma once

#include <QLocale>
#include <QMap>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <span>

struct StringEntry {
    const char16_t* key;
    const char16_t* text;
};

// The locale a run shows its texts in, and the one it falls back on, as language and country
// codes. The root registers the application's as the frame is built (MyApp::show); a run
// without one shows every key as it is.
class StringsLocale {
public:
    // The application's: "mn_CN", falling back on it as well.
    static std::unique_ptr<StringsLocale> application();

    void setLocale(const QString& language, const QString& country);
    void setFallbackLocale(const QString& language, const QString& country);

    // The text of `key` in this locale, or the key itself.
    QString tr(const QString& key) const;

private:
    struct Name {
        QString language;
        QString country;
    };
    std::optional<Name> _current;
    std::optional<Name> _fallback;
};

// The translation table. One language, "mn_CN": every fixed text of the interface in Menk
// glyph codes. A key the table lacks shows itself.
class Strings {
public:
    // Locale name -> key -> text.
    static const QMap<QString, QMap<QString, QString>>& keys();
    // The entries of "mn_CN" in their declared order.
    static std::span<const StringEntry> mnCN();

    // The text of `key` in the current run's locale (its StringsLocale), or the key itself.
    static QString tr(const QString& key);
    // As tr(), then every "@name" replaced by its parameter's value.
    static QString trParams(const QString& key, const QMap<QString, QString>& parameters);
};

// The table as QML sees it: Tr.t("know").
class Tr : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString t(const QString& key) const { return Strings::tr(key); }
};
