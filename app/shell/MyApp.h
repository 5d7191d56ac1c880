#pragma once

#include "kit/Navigator.h"

#include <QString>

#include <functional>
#include <vector>

class QQmlEngine;
class QQuickView;

// The application's root: title, theme, locale, translations, routes and the initial binding.
class MyApp {
public:
    static QString title();
    static QString initialRoute() { return QStringLiteral("/tab/home"); }
    static QUrl rootComponent();

    // Sets the locale, hands the route table to the navigator, runs the initial binding (the
    // long-lived services), loads the root view into `view` and opens the initial route.
    // False when the root view cannot be created.
    static bool show(QQuickView& view, std::vector<kit::RoutePage> pages,
                     const std::function<void()>& initialBinding, const QUrl& root = rootComponent());

    // Starts loading the types of the root `root`, of its page frame and of the page of the
    // initial route on the engine's loader thread; building them later finds them loaded, or
    // waits for the rest. Nothing is created here.
    static void preload(QQmlEngine& engine, const std::vector<kit::RoutePage>& pages,
                        const QUrl& root = rootComponent());

    // Makes the theme's font families the application's default font.
    static void useThemeFont();

    // The same without a view (tests): locale, routes, binding and initial route.
    static void prepare(std::vector<kit::RoutePage> pages, const std::function<void()>& initialBinding);
};
