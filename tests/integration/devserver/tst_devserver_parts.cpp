// The stand-in service's parts on their own: range and request parsing, member order, the
// TLS identity of a state folder, the accounts file, the catalogue and the audio encoder.

#include "ByteRange.h"
#include "CatalogueBuilder.h"
#include "HttpRequestParser.h"
#include "JsonMemberOrder.h"
#include "TlsIdentity.h"
#include "TuneSynth.h"
#include "UserStore.h"
#include "VorbisWriter.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSslCertificateExtension>
#include <QTemporaryDir>
#include <QTest>

class DevServerPartsTest : public QObject {
    Q_OBJECT

private slots:
    void byteRange_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        const int whole = int(ByteRange::Kind::Whole);
        const int partial = int(ByteRange::Kind::Partial);
        const int refused = int(ByteRange::Kind::Unsatisfiable);
        QTest::newRow("spaces") << QByteArray(" bytes= 5 - 9 ") << qint64(100) << partial << qint64(5)
                                << qint64(9);
        QTest::newRow("last byte") << QByteArray("bytes=99-99") << qint64(100) << partial << qint64(99)
                                   << qint64(99);
        QTest::newRow("suffix of empty file")
            << QByteArray("bytes=-10") << qint64(0) << refused << qint64(0) << qint64(-1);
        QTest::newRow("start of empty file")
            << QByteArray("bytes=0-") << qint64(0) << refused << qint64(0) << qint64(-1);
        QTest::newRow("number too long")
            << QByteArray("bytes=0-99999999999999999999") << qint64(100) << whole << qint64(0) << qint64(-1);
        QTest::newRow("negative start")
            << QByteArray("bytes=--5") << qint64(100) << whole << qint64(0) << qint64(-1);
        QTest::newRow("letters") << QByteArray("bytes=a-b") << qint64(100) << whole << qint64(0)
                                 << qint64(-1);
        QTest::newRow("no dash") << QByteArray("bytes=5") << qint64(100) << whole << qint64(0) << qint64(-1);
        QTest::newRow("nothing") << QByteArray() << qint64(100) << whole << qint64(0) << qint64(-1);
    }

    void byteRange() {
        QFETCH(QByteArray, header);
        QFETCH(qint64, size);
        QFETCH(int, kind);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        const ByteRange range = ByteRange::fromHeader(header, size);
        QCOMPARE(int(range.kind), kind);
        if (range.kind == ByteRange::Kind::Partial) {
            QCOMPARE(range.first, first);
            QCOMPARE(range.last, last);
        }
    }

    void requestArrivingByteByByte() {
        const QByteArray body = R"({"id":"1"})";
        const QByteArray first = "POST /pcsong/getPath?x=1%202 HTTP/1.1\r\nHost: h\r\ncontent-length: " +
                                 QByteArray::number(body.size()) + "\r\n\r\n" + body;
        const QByteArray second = "GET /a%20b HTTP/1.0\r\n\r\n";
        const QByteArray stream = first + second;
        for (qsizetype cut = 0; cut < first.size(); ++cut)
            QCOMPARE(HttpRequestParser::parse(QByteArrayView(stream).first(cut)).status,
                     HttpRequestParser::Status::Incomplete);
        const auto parsed = HttpRequestParser::parse(stream);
        QCOMPARE(parsed.status, HttpRequestParser::Status::Complete);
        QCOMPARE(parsed.totalSize, first.size());
        QCOMPARE(parsed.request.body, body);
        QCOMPARE(parsed.request.path, QStringLiteral("/pcsong/getPath"));
        QCOMPARE(parsed.request.query.queryItemValue(QStringLiteral("x")), QStringLiteral("1 2"));
        QCOMPARE(parsed.request.header("Content-Length"), QByteArray::number(body.size()));
        QVERIFY(parsed.request.wantsKeepAlive());

        // Head complete, body missing: still incomplete, but the head is known.
        const auto headOnly = HttpRequestParser::parse(QByteArrayView(first).chopped(body.size()));
        QCOMPARE(headOnly.status, HttpRequestParser::Status::Incomplete);
        QCOMPARE(headOnly.headSize, first.size() - body.size());

        const auto next = HttpRequestParser::parse(QByteArrayView(stream).sliced(parsed.totalSize));
        QCOMPARE(next.status, HttpRequestParser::Status::Complete);
        QCOMPARE(next.request.path, QStringLiteral("/a b"));
        QVERIFY(!next.request.wantsKeepAlive());
    }

    void memberOrder_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("flat") << QByteArray(R"({"songid":"1","albumid":"2"})")
                              << QStringList{QStringLiteral("songid"), QStringLiteral("albumid")};
        QTest::newRow("nested members are not top-level")
            << QByteArray(R"({"b":{"x":1,"y":[{"z":2}]},"a":[1,{"w":3}],"c":null})")
            << QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
        QTest::newRow("braces and commas in texts")
            << QByteArray("{\"k\\\"1\":\"a,}{\\\"b\",\"k2\":\"]\"}")
            << QStringList{QStringLiteral("k\"1"), QStringLiteral("k2")};
        QTest::newRow("escaped key") << QByteArray("{\"\\u0073ongid\":\"1\"}")
                                     << QStringList{QStringLiteral("songid")};
        QTest::newRow("empty object") << QByteArray("{}") << QStringList{};
        QTest::newRow("not an object") << QByteArray(R"(["a","b"])") << QStringList{};
        QTest::newRow("broken") << QByteArray(R"({"a":)") << QStringList{};
    }

    void memberOrder() {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, keys);
        QCOMPARE(JsonMemberOrder::topLevelKeys(json), keys);
    }

    void tlsIdentityIsMadeOnceAndRemadeWhenBroken() {
        QTemporaryDir dir;
        TlsIdentity identity;
        QString error;
        QVERIFY2(identity.loadOrCreate(dir.path(), &error), qPrintable(error));
        const QSslCertificate made = identity.certificate();
        const QStringList sans = made.subjectAlternativeNames().values(QSsl::IpAddressEntry) +
                                 made.subjectAlternativeNames().values(QSsl::DnsEntry);
        QVERIFY(sans.contains(QStringLiteral("127.0.0.1")));
        QVERIFY(sans.contains(QStringLiteral("localhost")));
        QCOMPARE(made.issuerDisplayName(), identity.caCertificate().subjectDisplayName());
        bool isCa = false;
        for (const QSslCertificateExtension& ext : identity.caCertificate().extensions()) {
            if (ext.name() == QLatin1String("basicConstraints"))
                isCa = ext.value().toMap().value(QStringLiteral("ca")).toBool();
        }
        QVERIFY(isCa);
        // The CA's key never reaches the disk: the folder holds the two certificates and the
        // server's key, which only its owner may read.
        QDir tls(dir.filePath(QStringLiteral("tls")));
        QCOMPARE(tls.entryList(QDir::Files),
                 (QStringList{QStringLiteral("ca.pem"), QStringLiteral("server.key"),
                              QStringLiteral("server.pem")}));
        QCOMPARE(QFile::permissions(tls.filePath(QStringLiteral("server.key"))) &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        TlsIdentity again;
        QVERIFY(again.loadOrCreate(dir.path(), &error));
        QCOMPARE(again.certificate(), made);

        QFile broken(tls.filePath(QStringLiteral("server.pem")));
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("-----BEGIN CERTIFICATE-----\nnonsense\n-----END CERTIFICATE-----\n");
        broken.close();
        TlsIdentity remade;
        QVERIFY(remade.loadOrCreate(dir.path(), &error));
        QVERIFY(remade.certificate() != made);
        QVERIFY(!remade.certificate().isNull());
    }

    void accountsFileSurvivesRoundTripAndDamage() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("accounts.json"));
        QString token;
        {
            UserStore store(path);
            store.load();
            token = store.issueToken(QStringLiteral("9001"));
            store.account(QStringLiteral("9001")).likes << QStringLiteral("3001");
            store.account(QStringLiteral("9001"))
                .created.append({QStringLiteral("50001"), 50001, QStringLiteral("x"), {}});
            store.save();
        }
        UserStore reread(path);
        reread.load();
        QCOMPARE(reread.userForToken(token), QStringLiteral("9001"));
        QCOMPARE(reread.findAccount(QStringLiteral("9001"))->likes, QStringList{QStringLiteral("3001")});
        QVERIFY(reread.createdAlbum(QStringLiteral("50001")));
        QCOMPARE(reread.nextAlbumIds(),
                 50001); // counter was not advanced above; ids never clash with it below
        QVERIFY(reread.issueToken(QStringLiteral("9002")) != token);

        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("{\"tokens\": {\"abc");
        damaged.close();
        UserStore afterDamage(path);
        afterDamage.load();
        QVERIFY(afterDamage.userForToken(token).isEmpty());
        QVERIFY(QFile::exists(path + QStringLiteral(".unreadable")));
    }

    void catalogueIsBigEnoughAndStable() {
        const Catalogue full = CatalogueBuilder::build(false);
        const Catalogue quick = CatalogueBuilder::build(true);
        QVERIFY(full.singers.size() >= 30);
        QVERIFY(full.albums.size() >= 40);
        QVERIFY(full.songs.size() >= 200);
        QVERIFY(full.groups.size() >= 3);
        QVERIFY(!full.memberPlans.isEmpty() && !full.newSongIds.isEmpty());
        QCOMPARE(full.tunes.size(), CatalogueBuilder::demoTuneCount + 1);
        QCOMPARE(quick.tunes.size(), 1);
        QSet<QString> names;
        QSet<int> tunesUsed;
        for (const CatalogueSong& song : full.songs) {
            names.insert(song.latin);
            tunesUsed.insert(song.tune);
            QVERIFY(full.singer(song.singerId) && full.album(song.albumId));
            QVERIFY(song.seconds >= 30 && song.seconds <= 120);
        }
        QVERIFY(names.size() >= 180); // a few songs share a title, as songs do
        QCOMPARE(tunesUsed.size(), CatalogueBuilder::demoTuneCount);
        for (const CatalogueMemberPlan& plan : full.memberPlans) {
            for (const QString& id : plan.songIds)
                QVERIFY(full.song(id)->vip);
        }
        // The same tables give the same catalogue, so stored likes keep their meaning.
        const Catalogue again = CatalogueBuilder::build(false);
        for (qsizetype i = 0; i < full.songs.size(); ++i) {
            QCOMPARE(again.songs[i].id, full.songs[i].id);
            QCOMPARE(again.songs[i].name, full.songs[i].name);
            QCOMPARE(again.songs[i].lrc, full.songs[i].lrc);
        }
        QCOMPARE(quick.songs.size(), full.songs.size());
        QCOMPARE(quick.songs[5].id, full.songs[5].id);
    }

    void tunesEncodeAsOggVorbis() {
        QTemporaryDir dir;
        QByteArray files[2];
        for (int seed = 0; seed < 2; ++seed) {
            const QList<float> samples = TuneSynth::render(seed, 3.0);
            QCOMPARE(samples.size(), qsizetype(3 * TuneSynth::sampleRate));
            float peak = 0;
            for (float s : samples)
                peak = qMax(peak, std::abs(s));
            QVERIFY(peak > 0.5f && peak <= 1.0f);
            const QString path = dir.filePath(QStringLiteral("t%1.ogg").arg(seed));
            QString error;
            QVERIFY2(VorbisWriter::write(path, samples, TuneSynth::sampleRate, QStringLiteral("t"), &error),
                     qPrintable(error));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            files[seed] = file.readAll();
            QVERIFY(files[seed].startsWith("OggS"));
            QVERIFY(files[seed].contains("\x01vorbis"));
            QVERIFY(files[seed].size() > 4000 && files[seed].size() < 200'000);
        }
        QVERIFY(files[0] != files[1]);
    }
};

QTEST_GUILESS_MAIN(DevServerPartsTest)
#include "tst_devserver_parts.moc"
