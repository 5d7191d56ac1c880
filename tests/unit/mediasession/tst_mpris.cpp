#include "mediasession/MediaSession.h"
#include "mediasession/MprisBackend.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace std::chrono_literals;
using namespace mediasession;

namespace {

// Publishes what it is given, like the application's handler.
class PublishingHandler : public BaseAudioHandler {
public:
    void updateMediaItem(const MediaItem& item) override { publishMediaItem(item); }
    void updateQueue(const QList<MediaItem>& queue) override { publishQueue(queue); }
    int commands = 0;
    void play() override { ++commands; }
    void skipToNext() override { ++commands; }
};

const QString service = QStringLiteral("org.mpris.MediaPlayer2.tavelo");
const QString path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString root = QStringLiteral("org.mpris.MediaPlayer2");

// A second connection, so that every call really goes over the bus (and the reply comes back
// while this thread keeps its event loop running).
QDBusConnection reader() {
    static QDBusConnection connection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("reader"));
    return connection;
}

QDBusMessage call(const QDBusMessage& message) {
    QDBusPendingCallWatcher watcher(reader().asyncCall(message, 5000));
    QSignalSpy done(&watcher, &QDBusPendingCallWatcher::finished);
    if (!watcher.isFinished())
        done.wait(5000);
    return watcher.reply();
}

QVariant busProperty(const QString& interface, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << interface << name;
    const QDBusMessage reply = call(get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().first().value<QDBusVariant>().variant();
}

QVariantMap metadata() {
    const QVariant value = busProperty(player, QStringLiteral("Metadata"));
    return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
}

} // namespace

class ChangeListener : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
public slots:
    void onChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface == player)
            changes.append(changed);
    }
};

class TestMpris : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the test needs a session bus");
    }

    void cleanup() { _session.reset(); }

    void publishesIdentityMetadataStatusAndPosition() {
        auto* handler = start();
        QVERIFY(_session->published());
        QCOMPARE(busProperty(root, QStringLiteral("Identity")).toString(), QStringLiteral("Tavelo"));
        QCOMPARE(busProperty(root, QStringLiteral("CanQuit")).toBool(), false);
        QCOMPARE(busProperty(player, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
        QCOMPARE(metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
                 QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));

        ChangeListener listener;
        QVERIFY(reader().connect(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"), &listener,
                                 SLOT(onChanged(QString, QVariantMap, QStringList))));

        MediaItem item;
        item.id = QStringLiteral("42/../x y");
        item.title = QStringLiteral("ᠳᠠᠭᠤᠤ");
        item.artist = QStringLiteral("ᠰᠢᠩᠭᠡᠨ");
        item.artUri = QUrl(QStringLiteral("https://img.test/42.png"));
        handler->updateMediaItem(item);
        PlaybackState state;
        state.playing = true;
        state.updatePosition = 5s;
        handler->setPlaybackState(state);

        QVariantMap meta = metadata();
        QCOMPARE(meta.value(QStringLiteral("xesam:title")).toString(), item.title);
        QCOMPARE(meta.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{item.artist});
        QCOMPARE(meta.value(QStringLiteral("mpris:artUrl")).toString(),
                 QStringLiteral("https://img.test/42.png"));
        const QString track = meta.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
        QVERIFY2(track.startsWith(QStringLiteral("/org/mpris/MediaPlayer2/tavelo/track/42")),
                 qPrintable(track));
        QVERIFY(!meta.contains(QStringLiteral("mpris:length")));
        QCOMPARE(busProperty(player, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
        const qlonglong position = busProperty(player, QStringLiteral("Position")).toLongLong();
        QVERIFY2(position >= 5'000'000 && position < 7'000'000, qPrintable(QString::number(position)));

        item.duration = 183s;
        handler->updateMediaItem(item);
        QCOMPARE(metadata().value(QStringLiteral("mpris:length")).toLongLong(), 183'000'000LL);

        state.playing = false;
        state.updatePosition = 9s;
        handler->setPlaybackState(state);
        QCOMPARE(busProperty(player, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
        QCOMPARE(busProperty(player, QStringLiteral("Position")).toLongLong(), 9'000'000LL);

        QTRY_VERIFY_WITH_TIMEOUT(listener.changes.size() >= 3, 5000);
        QVERIFY(listener.changes.first().contains(QStringLiteral("Metadata")));
        QVERIFY(listener.changes.first().contains(QStringLiteral("PlaybackStatus")));
        QCOMPARE(listener.changes.last().value(QStringLiteral("PlaybackStatus")).toString(),
                 QStringLiteral("Paused"));
    }

    void commandsAreAdvertisedAsUnavailableAndIgnored() {
        auto* handler = start();
        for (const char* name :
             {"CanControl", "CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanSeek"})
            QCOMPARE(busProperty(player, QString::fromLatin1(name)).toBool(), false);
        for (const char* method : {"Play", "Next"}) {
            const QDBusMessage reply =
                call(QDBusMessage::createMethodCall(service, path, player, QString::fromLatin1(method)));
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        }
        QCOMPARE(handler->commands, 0);
    }

    void handlerKeepsItsValuesWithoutABus() {
        PublishingHandler handler;
        MprisBackend backend(
            &handler, MediaSessionConfig(),
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), QStringLiteral("nobus")));
        QVERIFY(!backend.isRegistered());
        MediaItem item;
        item.id = QStringLiteral("1");
        handler.updateMediaItem(item);
        QCOMPARE(handler.mediaItem()->id, QStringLiteral("1"));
    }

    void secondCopyLeavesTheNameToTheFirst() {
        start();
        PublishingHandler other;
        MediaSessionConfig config;
        MprisBackend second(
            &other, config,
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second")));
        QVERIFY(!second.isRegistered());
        QCOMPARE(busProperty(root, QStringLiteral("Identity")).toString(), QStringLiteral("Tavelo"));
    }

    void closingWithdrawsTheNameOnce() {
        start();
        QDBusConnectionInterface* bus = reader().interface();
        QVERIFY(bus->isServiceRegistered(service));
        _session->close();
        QVERIFY(!_session->handler());
        QVERIFY(!_session->published());
        QVERIFY(!bus->isServiceRegistered(service));
        _session->close();
        // The name is free again for the next session.
        start();
        QVERIFY(_session->published());
    }

private:
    PublishingHandler* start() {
        _session.emplace(std::make_unique<PublishingHandler>());
        return static_cast<PublishingHandler*>(_session->handler());
    }

    std::optional<MediaSession> _session;
};

QTEST_GUILESS_MAIN(TestMpris)
#include "tst_mpris.moc"
