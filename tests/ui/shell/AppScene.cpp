#include "AppScene.h"
#include "RegistryTestMain.h"

#include "RecordingUrlOpener.h"

#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "api/ApiModule.h"
#include "api/HomeProvider.h"
#include "api/SongProvider.h"
#include "kit/ServiceRegistry.h"
#include "mongol/MongolFonts.h"
#include "playback/ApiSongSource.h"
#include "playback/PlayService.h"
#include "root/Services.h"
#include "screens/JumpNavigation.h"
#include "screens/ScreensModule.h"
#include "shell/ImageCache.h"
#include "shell/MyApp.h"
#include "windowframe/WindowFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTest>

#include "TaveloQmlPlugins.h"

AppScene::AppScene() = default;

AppScene::~AppScene() {
    testsupport::resetRegistry();
    _browser = nullptr;
    _view.reset();
    QCoreApplication::processEvents();
}

bool AppScene::prepareProcess() {
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    return mongol::loadFonts();
}

kit::RoutePage AppScene::placeholderRoute(const QString& path, bool framed) {
    kit::RoutePage page;
    page.path = path;
    page.component = QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Shell/RoutePlaceholder.qml"));
    page.framed = framed;
    return page;
}

bool AppScene::start(std::vector<kit::RoutePage> pages, QSize size, const std::function<void()>& binding) {
    testsupport::navigator()->reset();
    _view = std::make_unique<QQuickView>();
    _view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    _view->resize(size);
    auto& registry = kit::ServiceRegistry::current();
    // As the host hands it over: attached, but shown by the scene rather than the window-ready step.
    auto frame = std::make_unique<WindowFrame>();
    frame->configure(WindowFrame::CustomFrame);
    frame->attach(_view.get());
    registry.put(std::move(frame), QString(), true);
    if (!registry.isRegistered<ImageCache>())
        registry.put(std::make_unique<ImageCache>(), QString(), true);
    _browser = RecordingUrlOpener::put(registry);
    // The service's providers as the root registers them, unless the test put its own (over a
    // fixture) in their place.
    if (!registry.isRegistered<HomeProvider>())
        registerApi(registry, registry.get<UserUtil>());
    services::registerShell(registry);
    // The test's own binding first; the home page's links as the root binds them unless the test
    // put fakes in their place.
    const auto initialBinding = [&binding] {
        if (binding)
            binding();
        kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
        // The pages' player as the root makes it, on first lookup, but without an engine: nothing
        // sounds unless the test registered a player of its own.
        if (!registry.isRegistered<PlayService>()) {
            registry.lazyPut<PlayService>(
                [&registry] {
                    PlayService::Dependencies deps;
                    deps.songs = std::make_shared<ApiSongSource>(registry.get<SongProvider>(),
                                                                 registry.get<AlbumProvider>());
                    return std::make_unique<PlayService>(deps);
                },
                QString(), true);
        }
        if (!registry.isRegistered<JumpNavigation>())
            registerScreenLinks(registry);
    };
    if (!MyApp::show(*_view, std::move(pages), initialBinding))
        return false;
    _view->show();
    if (!QTest::qWaitForWindowExposed(_view.get()))
        return false;
    // The page frame and its pages are built once the first frame is drawn.
    return QTest::qWaitFor([this] { return _view->rootObject()->property("contentReady").toBool(); }, 5000);
}

QList<QUrl> AppScene::opened() const {
    return _browser ? _browser->opened : QList<QUrl>();
}

void AppScene::forgetOpened() {
    if (_browser)
        _browser->opened.clear();
}

void AppScene::withoutBrowser() {
    if (_browser)
        _browser->refuses = true;
}

void AppScene::resize(QSize size) {
    _view->resize(size);
    QTRY_COMPARE(_view->rootObject()->size(), QSizeF(size));
}

namespace {

void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    if (!item)
        return;
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, name, found);
}

bool reallyVisible(const QQuickItem* item) {
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        if (!it->isVisible() || it->opacity() <= 0)
            return false;
    }
    return true;
}

} // namespace

QList<QQuickItem*> AppScene::findAll(const QString& objectName) const {
    QList<QQuickItem*> found;
    collect(_view->contentItem(), objectName, found);
    return found;
}

QQuickItem* AppScene::find(const QString& objectName) const {
    const QList<QQuickItem*> found = findVisible(objectName);
    if (!found.isEmpty())
        return found.first();
    const QList<QQuickItem*> all = findAll(objectName);
    return all.isEmpty() ? nullptr : all.first();
}

QList<QQuickItem*> AppScene::findVisible(const QString& objectName) const {
    QList<QQuickItem*> visible;
    for (QQuickItem* item : findAll(objectName)) {
        if (reallyVisible(item))
            visible.append(item);
    }
    return visible;
}

QRectF AppScene::sceneRect(const QQuickItem* item) const {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void AppScene::click(const QQuickItem* item) {
    click(sceneRect(item).center());
}

void AppScene::click(QPointF point) {
    QTest::mouseClick(_view.get(), Qt::LeftButton, Qt::NoModifier, point.toPoint());
    QCoreApplication::processEvents();
}

void AppScene::doubleClick(QPointF point) {
    QTest::mouseDClick(_view.get(), Qt::LeftButton, Qt::NoModifier, point.toPoint());
    QCoreApplication::processEvents();
}

void AppScene::wheel(const QQuickItem* item, QPoint angleDelta, QPoint pixelDelta) {
    const QPointF local = sceneRect(item).center();
    QWheelEvent event(local, _view->mapToGlobal(local.toPoint()), pixelDelta, angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Flickable works out the wheel's speed from the time between events.
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    static ulong last = 0;
    last = std::max<ulong>(last + 20, ulong(clock.elapsed()) + 1000);
    event.setTimestamp(last);
    QCoreApplication::sendEvent(_view.get(), &event);
    QCoreApplication::processEvents();
}

QImage AppScene::grab() {
    QCoreApplication::processEvents();
    return _view->grabWindow();
}

QString AppScene::outputDir() {
    const QString dir = qEnvironmentVariable("TAVELO_BUILD_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
}

QString AppScene::save(const QString& name) {
    const QString path = outputDir() + QStringLiteral("/screenshot-") + name + QStringLiteral(".png");
    grab().save(path);
    return path;
}
