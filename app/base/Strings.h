#pragma once

#include <QLocale>
#include <QMap>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <span>

struct StringEntry {
    const char16_t* key;
    const char16_t* text;
};

// The translation table. One language, "mn_CN": every fixed text of the interface in Menk
// glyph codes. A key the table lacks shows itself.
class Strings {
public:
    // Locale name -> key -> text.
    static const QMap<QString, QMap<QString, QString>>& keys();
    // The entries of "mn_CN" in their declared order.
    static std::span<const StringEntry> mnCN();

    // Current and fallback locale, as language and country codes.
    static void setLocale(const QString& language, const QString& country);
    static void setFallbackLocale(const QString& language, const QString& country);
    static void clearLocale();

    // The text of `key` for the current locale, or the key itself.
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
