#include "shell/MyApp.h"

#include "base/Strings.h"
#include "kit/ServiceRegistry.h"
#include "shell/BackInput.h"
#include "shell/Theme.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>

#include "shell/ShellLog.h"

QString MyApp::title() {
    return QStringLiteral("Tavelo") + QLatin1Char(' ') + QString::fromUtf8("Tavelo音乐") + QLatin1Char(' ') +
           QString::fromUtf8("官方网站") + QLatin1Char(' ') + QStringLiteral("Tavelo");
}

QUrl MyApp::rootComponent() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Shell/MyApp.qml"));
}

namespace {

// The run's locale, unless whoever set the run up chose one already.
void useLocale() {
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    if (!registry.isRegistered<StringsLocale>())
        registry.put(StringsLocale::application(), QString(), true);
}

} // namespace

void MyApp::preload(QQmlEngine& engine, const std::vector<kit::RoutePage>& pages, const QUrl& root) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QUrl> urls{root, QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Shell/TaveloScaffold.qml"))};
    for (const kit::RoutePage& page : pages) {
        if (page.path == initialRoute() && !page.component.isEmpty())
            urls.append(page.component);
    }
    for (const QUrl& url : urls) {
        // Kept by the engine: while a component holds its type, the loader keeps it cached.
        new QQmlComponent(&engine, url, QQmlComponent::Asynchronous, &engine);
    }
}

void MyApp::useThemeFont() {
    // Every text that names no family of its own (plain Text items, controls, tooltips) takes
    // the theme's families instead of whatever the system would pick.
    const Theme theme;
    QFont font = QGuiApplication::font();
    font.setFamilies(QStringList{theme.fontFamily} + theme.fontFallbacks);
    QGuiApplication::setFont(font);
}

void MyApp::prepare(std::vector<kit::RoutePage> pages, const std::function<void()>& initialBinding) {
    useLocale();
    auto* navigator = &kit::ServiceRegistry::current().get<kit::Navigator>();
    navigator->setPages(std::move(pages));
    if (initialBinding)
        initialBinding();
    navigator->offAll(initialRoute());
}

bool MyApp::show(QQuickView& view, std::vector<kit::RoutePage> pages,
                 const std::function<void()>& initialBinding, const QUrl& root) {
    // The frame's texts are translated as the root is built.
    useLocale();
    useThemeFont();
    view.setTitle(title());
    // The page background: the window is cleared to it (the root paints none of its own).
    view.setColor(Theme().pageBackground);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setSource(root);
    if (view.status() != QQuickView::Ready || !view.rootObject()) {
        for (const QQmlError& error : view.errors())
            qCCritical(lcShell).noquote() << error.toString();
        return false;
    }
    // Owned by the view: it goes with the window.
    view.installEventFilter(new BackInput(&kit::ServiceRegistry::current().get<kit::Navigator>(), &view));
    prepare(std::move(pages), initialBinding);
    return true;
}
