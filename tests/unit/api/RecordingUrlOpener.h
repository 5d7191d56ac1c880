#pragma once

#include "base/UrlOpener.h"
#include "kit/ServiceRegistry.h"

#include <QList>

#include <memory>

// The browser in tests: it keeps the addresses it is asked to open.
class RecordingUrlOpener final : public UrlOpener {
public:
    // Registers a new one as the browser (permanent: route scopes leave it alone).
    static RecordingUrlOpener* put(kit::ServiceRegistry& registry) {
        auto opener = std::make_unique<RecordingUrlOpener>();
        RecordingUrlOpener* raw = opener.get();
        registry.put<UrlOpener>(std::move(opener), QString(), true);
        return raw;
    }

    bool open(const QUrl& url) override {
        opened.append(url);
        return !refuses;
    }

    QList<QUrl> opened;
    // A desktop without a browser: the address is asked for, and refused.
    bool refuses = false;
};
