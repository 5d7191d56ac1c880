#pragma once

#include <QUrl>

// The system's browser. UrlUtil hands it only addresses it has checked to be http(s); the root
// binds the desktop's browser, tests a recording one.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the browser could not be asked.
    virtual bool open(const QUrl& url) = 0;
};
