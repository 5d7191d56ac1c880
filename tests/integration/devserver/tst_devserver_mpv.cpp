// The media engine the client uses plays a catalogue song from the stand-in service over
// HTTPS, verifying the server against the generated CA, and seeks in it.

#include "DevServerTestSupport.h"

#include "TuneSynth.h"
#include "VorbisWriter.h"

#include <QDir>
#include <QJsonArray>
#include <clocale>
#include <mpv/client.h>

using namespace devtest;

class Mpv {
public:
    Mpv()
        : ctx(mpv_create()) {}
    ~Mpv() {
        if (ctx)
            mpv_terminate_destroy(ctx);
    }
    bool set(const char* name, const char* value) { return mpv_set_option_string(ctx, name, value) >= 0; }
    double number(const char* name) const {
        double value = -1;
        if (mpv_get_property(ctx, name, MPV_FORMAT_DOUBLE, &value) < 0)
            return -1;
        return value;
    }
    bool command(std::initializer_list<const char*> args) {
        std::vector<const char*> list(args);
        list.push_back(nullptr);
        return mpv_command(ctx, list.data()) >= 0;
    }
    // Drains the event queue; returns the error of an END_FILE that failed, 0 otherwise.
    int drainEndFileError() {
        while (true) {
            mpv_event* event = mpv_wait_event(ctx, 0);
            if (event->event_id == MPV_EVENT_NONE)
                return 0;
            if (event->event_id == MPV_EVENT_END_FILE) {
                auto* end = static_cast<mpv_event_end_file*>(event->data);
                if (end->reason == MPV_END_FILE_REASON_ERROR)
                    return end->error;
            }
        }
    }
    mpv_handle* ctx;
};

class DevServerMpvTest : public QObject {
    Q_OBJECT

    Harness h;

    std::unique_ptr<Mpv> makePlayer(bool trustCa) {
        auto player = std::make_unique<Mpv>();
        if (!player->ctx)
            return nullptr;
        // The client's settings: nothing but the stream, TLS verified with the extra CA.
        for (auto [name, value] : {std::pair{"vo", "null"},
                                   {"video", "no"},
                                   {"terminal", "no"},
                                   {"ytdl", "no"},
                                   {"load-scripts", "no"},
                                   {"ao", "null"},
                                   {"tls-verify", "yes"},
                                   {"pause", "no"},
                                   {"cache", "no"},
                                   {"stream-buffer-size", "4KiB"}})
            player->set(name, value);
        if (trustCa)
            player->set("tls-ca-file", h.server->caPath().toUtf8().constData());
        if (mpv_initialize(player->ctx) < 0)
            return nullptr;
        return player;
    }

    QString songAddress() const {
        const CatalogueSong& song = h.server->catalogue().songs[30];
        return h.base() + song.audioPath;
    }

private slots:
    void initTestCase() {
        std::setlocale(LC_NUMERIC, "C");
        // A seek that lands far from what the player has read makes it ask for a new range;
        // the three-second test tune is too short for that, so this folder's copy of it is
        // made forty seconds long between two starts (the server keeps the media it finds).
        QVERIFY(h.start());
        const QString folder = h.server->options().stateFolder;
        h.server.reset();
        QString error;
        QVERIFY2(VorbisWriter::write(QDir(folder).filePath(QStringLiteral("audio/tune-short.ogg")),
                                     TuneSynth::render(1, 40.0), TuneSynth::sampleRate,
                                     QStringLiteral("long"), &error),
                 qPrintable(error));
        QVERIFY(h.start({}, folder));
    }

    void streamsAndSeeks() {
        auto player = makePlayer(true);
        QVERIFY(player);
        const QByteArray address = songAddress().toUtf8();
        QVERIFY(player->command({"loadfile", address.constData()}));
        QVERIFY2(QTest::qWaitFor([&] { return player->number("time-pos") > 0.1; }, 10'000),
                 "never started playing");
        QVERIFY(player->number("duration") > 35);

        QVERIFY(player->command({"seek", "32", "absolute"}));
        QVERIFY2(QTest::qWaitFor([&] { return player->number("time-pos") >= 32; }, 10'000),
                 "the seek did not land");
        QCOMPARE(player->drainEndFileError(), 0);

        // The seek came to the server as a request for a later range of the file.
        QStringList ranges;
        const QString path = h.server->catalogue().songs[30].audioPath;
        for (const QJsonValue& entry : h.server->log().toJson(0)) {
            if (entry.toObject().value(QStringLiteral("path")).toString() == path)
                ranges << entry.toObject().value(QStringLiteral("range")).toString();
        }
        QVERIFY2(ranges.size() >= 2, qPrintable(ranges.join(QLatin1Char(' '))));
        QVERIFY2(ranges.last().startsWith(QLatin1String("bytes=")) &&
                     !ranges.last().startsWith(QLatin1String("bytes=0-")),
                 qPrintable(ranges.join(QLatin1Char(' '))));
    }

    void refusesTheServerWithoutTheCa() {
        auto player = makePlayer(false);
        QVERIFY(player);
        const QByteArray address = songAddress().toUtf8();
        QVERIFY(player->command({"loadfile", address.constData()}));
        int error = 0;
        QVERIFY(QTest::qWaitFor([&] { return (error = player->drainEndFileError()) != 0; }, 10'000));
        QVERIFY(player->number("time-pos") < 0);
    }
};

QTEST_GUILESS_MAIN(DevServerMpvTest)
#include "tst_devserver_mpv.moc"
