#include "DevServerProcess.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "api/AlbumProvider.h"
#include "api/ApiHttpClient.h"
#include "api/SongProvider.h"
#include "playback/ApiSongSource.h"
#include "playback/MediaSessionPublisher.h"
#include "playback/MpvLibrary.h"
#include "playback/MpvPlayer.h"
#include "playback/PlayService.h"
#include "playback/TaveloAudioHandler.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

class TestPlayDevServer : public QObject {
    Q_OBJECT

public:
    // The signed-in session, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSession(registry); }

private:
    DevServerProcess _server;
    MpvLibrary _engine;

    SongBo catalogueSong(const QString& id) {
        const QJsonObject detail = _server.call(QStringLiteral("/pcsong/getPath"), {{"id", id}});
        return SongBo::fromJson(detail);
    }

private slots:
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("com.corvane.app"));
        QCoreApplication::setApplicationName(QStringLiteral("tavelo_pc"));
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
        _server.exportClientEnvironment();
        _engine.start();
    }

    void playsTheSongToItsEndAndGoesOnToTheNext() {
        TaveloAudioHandler handler;
        PlayService::Dependencies deps;
        deps.makeEngine = [this] { return std::make_unique<MpvPlayer>(_engine); };
        const auto http = std::make_shared<ApiHttpClient>();
        SongProvider songs(http, *testsupport::session());
        AlbumProvider albums(http, *testsupport::session());
        deps.songs = std::make_shared<ApiSongSource>(songs, albums);
        PlayService service(deps);
        MediaSessionPublisher publisher(service, handler, QUrl());
        service.start();

        service.setList({catalogueSong(QStringLiteral("3001")), catalogueSong(QStringLiteral("3002"))},
                        QStringLiteral("3001"));
        QTRY_COMPARE_WITH_TIMEOUT(service.playerState(), PlayerState::playing, 10000);
        QCOMPARE(service.currentSong()->id, QStringLiteral("3001"));
        QVERIFY(service.currentSong()->lrc.has_value()); // the service's detail, not the list entry
        QTRY_VERIFY_WITH_TIMEOUT(service.duration() > 2s && service.duration() < 5s, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(service.position() > 500ms, 5000);

        // The end: completed, then the next song of the queue plays.
        bool sawCompleted = false;
        connect(&service, &PlayService::playerStateChanged, this,
                [&] { sawCompleted = sawCompleted || service.playerState() == PlayerState::completed; });
        QTRY_COMPARE_WITH_TIMEOUT(service.currentSong()->id, QStringLiteral("3002"), 10000);
        QVERIFY(sawCompleted);
        QTRY_COMPARE_WITH_TIMEOUT(service.playerState(), PlayerState::playing, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(service.position() > 300ms && service.currentSong()->path.has_value(), 5000);
        QCOMPARE(handler.mediaItem()->id, QStringLiteral("3002"));
    }

    // A song address on https that the server redirects to plain http is not followed: the
    // plain server never hears from the engine. The same song without the redirect plays.
    void redirectToPlainHttpIsNotFollowed() {
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
        const QString address =
            _server.call(QStringLiteral("/pcsong/getPath"), {{"id", "3001"}}).value("path").toString();
        const QString songPath = QUrl(address).path();
        const QJsonObject added = _server.control(
            "POST", QStringLiteral("faults"),
            {{"path", songPath},
             {"kind", "redirect"},
             {"times", 0},
             {"location", QStringLiteral("http://127.0.0.1:%1%2").arg(plain.serverPort()).arg(songPath)}});
        QVERIFY(added.value("ok").toBool());

        MpvPlayer player(_engine);
        QSignalSpy failed(&player, &MpvPlayer::loadFailed);
        QSignalSpy completed(&player, &PlayerEngine::completedChanged);
        player.open(address, true);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        QTest::qWait(200);
        QVERIFY(!plain.hasPendingConnections());
        for (const QList<QVariant>& report : std::as_const(completed))
            QVERIFY(!report.at(0).toBool());

        _server.control("DELETE", QStringLiteral("faults"));
        QSignalSpy playing(&player, &PlayerEngine::playingChanged);
        player.open(address, true);
        QTRY_VERIFY_WITH_TIMEOUT(!playing.isEmpty() && playing.last().at(0).toBool(), 10000);
    }

    void serverNotTrustedIsNotPlayed() {
        MpvPlayer::Options options;
        options.nullAudio = true; // and no authority for the server's certificate
        MpvPlayer player(_engine, options);
        QSignalSpy failed(&player, &MpvPlayer::loadFailed);
        QSignalSpy completed(&player, &PlayerEngine::completedChanged);
        const QJsonObject detail = _server.call(QStringLiteral("/pcsong/getPath"), {{"id", "3001"}});
        player.open(detail.value("path").toString(), true);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        for (const QList<QVariant>& report : std::as_const(completed))
            QVERIFY(!report.at(0).toBool());
    }
};

TAVELO_TEST_GUILESS_MAIN(TestPlayDevServer)
#include "tst_play_devserver.moc"
