#pragma once

#include <QString>
#include <QUrl>

// Opens addresses in the system's browser (the registered UrlOpener). Only http and https
// addresses are opened: a text from the service that merely contains "http" may name another
// scheme (file:, javascript:, ...).
class UrlUtil {
public:
    // True when `text` parses as an absolute http(s) address with a host.
    static bool isWebAddress(const QString& text);
    // Opens a web address; anything else is refused and logged. When no browser can be asked,
    // the user sees a toast. Returns whether the address was handed to the browser.
    static bool openWeb(const QUrl& url);
    static bool openWeb(const QString& text) { return openWeb(QUrl(text)); }
};
