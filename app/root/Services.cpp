#include "root/Services.h"

#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "api/SongProvider.h"
#include "base/HostConfig.h"
#include "base/NowPlaying.h"
#include "base/UiDoors.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "mediasession/MediaSession.h"
#include "mongol/MenkExport.h"
#include "playback/ApiSongSource.h"
#include "playback/LrcService.h"
#include "playback/MpvLibrary.h"
#include "playback/MpvPlayer.h"
#include "playback/PlayObservers.h"
#include "playback/PlayService.h"
#include "playback/RealmQueueStore.h"
#include "playback/SharedPlaySettings.h"
#include "playback/TaveloAudioHandler.h"
#include "root/DesktopUrlOpener.h"
#include "root/FrameSessionWindow.h"
#include "root/SignInDialog.h"
#include "screens/KeyShortcuts.h"
#include "screens/ScreensModule.h"
#include "shell/DrawnUiDoors.h"
#include "shell/FrameUtil.h"
#include "shell/ImageCache.h"
#include "shell/PrivacyConsent.h"
#include "shell/ToastHost.h"
#include "shell/WheelGesture.h"
#include "store/RealmDB.h"
#include "store/RealmDownloadService.h"
#include "windowframe/WindowFrame.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRoot, "tavelo.root")

namespace {

// What follows the play service from outside, with the stores it writes to. Registered after
// the service, so the ordered shutdown detaches it first.
class PlayServiceFollowers : public kit::Closable {
public:
    PlayServiceFollowers(PlayService& service, RealmDB& store, NowPlaying* nowPlaying,
                         const QUrl& defaultPicture)
        : _queueStore(store)
        , _observers(service, PlayObservers::Targets{_settings, _queueStore, nowPlaying, audioHandler(),
                                                     defaultPicture}) {}

    void onClose() override { _observers.onClose(); }

    PlaySettings& settings() { return _settings; }
    QueueStore& queueStore() { return _queueStore; }

private:
    SharedPlaySettings _settings;
    RealmQueueStore _queueStore;
    PlayObservers _observers;
};

// The placeholder song's picture, in the playing bar and the rail. Bundled: the frame shows it
// before the user has agreed to anything being loaded from the service.
QUrl noSongPicture() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Shell/images/no-song.png"));
}

std::unique_ptr<PlayService> makePlayService(kit::ServiceRegistry& registry) {
    const SharedPlaySettings stored;
    PlayService::Dependencies deps;
    deps.makeEngine = [&registry]() -> std::unique_ptr<PlayerEngine> {
        MpvLibrary* library = registry.find<MpvLibrary>();
        return library ? std::make_unique<MpvPlayer>(*library) : nullptr;
    };
    deps.songs = std::make_shared<ApiSongSource>(registry.get<SongProvider>(), registry.get<AlbumProvider>());
    deps.downloads = registry.find<DownloadService>();
    deps.doors = &UiDoors::current();
    // Only this service writes the mode; an unknown text is read as the first mode.
    deps.playMode = playModeFromText(stored.playMode()).value_or(PlayMode::loop);
    deps.volume = stored.volume();
    deps.defaultPicture = noSongPicture();
    auto service = std::make_unique<PlayService>(deps);
    // The followers listen before anything happens: the restored queue is stored and published
    // like any other. The desktop fetches a media item's picture itself: it gets the service's.
    PlayServiceFollowers* followers = registry.put<PlayServiceFollowers>(
        std::make_unique<PlayServiceFollowers>(
            *service, registry.get<RealmDB>(), registry.find<NowPlaying>(),
            HostConfig::staticUrl(QStringLiteral("/staticweb/img/mindex-bg.jpg"))),
        QString(), true);
    service->start();
    service->restore(followers->queueStore().playingSongs(), followers->settings().playingSongId());
    return service;
}

} // namespace

namespace services {

void initMediaEngine() {
    MpvPlayer::initEngine();
    // Registered before the play service, so that it outlives the player in the ordered
    // shutdown. A player made before the library is there keeps what it is asked until then.
    kit::ServiceRegistry::current().put(std::make_unique<MpvLibrary>(), QString(), true);
}

QCoro::Task<bool> openObjectStore() {
    // Registered before the services that keep their records in it, so it closes after them.
    RealmDB* store = kit::ServiceRegistry::current().put(std::make_unique<RealmDB>(), QString(), true);
    co_return co_await store->initDB();
}

QCoro::Task<bool> startMediaSession() {
    // Without a desktop session the handler still keeps what is published; that is no failure.
    // The registry closes the session in the ordered shutdown, after the play service that
    // publishes through it and while the bus connection still exists.
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    registry.put(std::make_unique<mediasession::MediaSession>(
                     std::make_unique<TaveloAudioHandler>(), mediasession::MediaSessionConfig(),
                     std::make_unique<FrameSessionWindow>(registry.find<WindowFrame>())),
                 QString(), true);
    co_return audioHandler() != nullptr;
}

void registerViewServices() {
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    // Read from the settings, which are open by now; the views and the pages' controllers watch it.
    registry.put(std::make_unique<UserUtil>(registry.get<kit::Navigator>()), QString(), true);
    registry.put(std::make_unique<ImageCache>(), QString(), true);
    registry.put<UrlOpener>(std::make_unique<DesktopUrlOpener>(), QString(), true);
}

void registerShell(kit::ServiceRegistry& registry) {
    ToastHost* toasts = registry.put(std::make_unique<ToastHost>(), QString(), true);
    registry.put(std::make_unique<NowPlaying>(noSongPicture().toString()), QString(), true);
    // The one converter for what leaves the window: accessible names and the clipboard.
    registry.put(std::make_unique<MenkExport>(), QString(), true);
    registry.put(std::make_unique<PrivacyConsent>(), QString(), true);
    registry.put(std::make_unique<FrameUtil>(registry.find<WindowFrame>()), QString(), true);
    // What every sideways list's wheel dispatcher shares.
    registry.put(std::make_unique<WheelGesture>(), QString(), true);
    // From here on the user sees what the doors are asked to show.
    registry.put<UiDoors>(std::make_unique<DrawnUiDoors>(*toasts), QString(), true);
}

void installKeyShortcuts(QQuickWindow& window, kit::ServiceRegistry& registry) {
    // Owned by the window: the shortcuts go with it.
    new KeyShortcuts(window, registry.get<PlayService>(), registry.get<FrameUtil>(),
                     registry.get<kit::Navigator>(), registry.get<MenkExport>(), &window);
}

void registerInitialServices() {
    kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
    // The play service looks the download service up when it is made: this one comes first.
    auto downloads =
        std::make_unique<RealmDownloadService>(registry.get<RealmDB>(), registry.get<SongProvider>());
    downloads->start();
    registry.put<DownloadService>(std::move(downloads), QString(), true);
    registry.lazyPut<PlayService>([&registry] { return makePlayService(registry); }, QString(), true);
    registry.lazyPut<LrcService>(
        [] {
            auto service = std::make_unique<LrcService>();
            service->start(PlayService::find());
            return service;
        },
        QString(), true);
    registry.put<SignInDoor>(std::make_unique<SignInDialog>(), QString(), true);
    // The update check, the playing page and its bar, where links lead.
    registerScreens(registry);
    // The playing bar of the frame looks the service up as soon as it is drawn; until the bar
    // exists, do it once the root is up, so that the restored queue and song are shown.
    QTimer::singleShot(0, qApp, [] { PlayService::find(); });
}

} // namespace services
