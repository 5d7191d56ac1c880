#pragma once

#include "kit/RegisteredForQml.h"
#include "shell/FrameUtil.h"
#include "shell/ImageCache.h"
#include "shell/PrivacyConsent.h"
#include "shell/ToastHost.h"
#include "shell/WheelGesture.h"

#include <QtQml/qqml.h>

// The views' way to the frame's objects that the root made and registered. A type that can be
// built without arguments would otherwise get a fresh instance of the engine's own instead of
// the one create() hands over; a foreign declaration makes the engine ask.

struct ToastHostForQml {
    Q_GADGET
    QML_FOREIGN(ToastHost)
    QML_NAMED_ELEMENT(ToastHost)
    QML_SINGLETON
public:
    static ToastHost* create(QQmlEngine*, QJSEngine*) { return kit::registeredForQml<ToastHost>(); }
};

struct PrivacyConsentForQml {
    Q_GADGET
    QML_FOREIGN(PrivacyConsent)
    QML_NAMED_ELEMENT(PrivacyConsent)
    QML_SINGLETON
public:
    static PrivacyConsent* create(QQmlEngine*, QJSEngine*) { return kit::registeredForQml<PrivacyConsent>(); }
};

struct FrameUtilForQml {
    Q_GADGET
    QML_FOREIGN(FrameUtil)
    QML_NAMED_ELEMENT(FrameUtil)
    QML_SINGLETON
public:
    static FrameUtil* create(QQmlEngine*, QJSEngine*) { return kit::registeredForQml<FrameUtil>(); }
};

// The picture cache that every picture box of the engine shares (CorvaneImage, CodeBox).
struct ImageCacheForQml {
    Q_GADGET
    QML_FOREIGN(ImageCache)
    QML_NAMED_ELEMENT(ImageCache)
    QML_SINGLETON
public:
    static ImageCache* create(QQmlEngine*, QJSEngine*) { return kit::registeredForQml<ImageCache>(); }
};

// The wheel gesture that every sideways list's dispatcher of the engine shares.
struct WheelGestureForQml {
    Q_GADGET
    QML_FOREIGN(WheelGesture)
    QML_NAMED_ELEMENT(WheelGesture)
    QML_SINGLETON
public:
    static WheelGesture* create(QQmlEngine*, QJSEngine*) { return kit::registeredForQml<WheelGesture>(); }
};
