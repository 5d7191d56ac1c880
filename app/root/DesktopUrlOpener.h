#pragma once

#include "base/UrlOpener.h"

// The desktop's default browser.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};
