// Long album, singer and search pages on demand (the "catalogue" control): the lists grow to the
// sizes set and no further, their songs play as the catalogue songs they stand for, and bad
// sizes change nothing.

#include "DevServerTestSupport.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSet>

using namespace devtest;

class DevServerCatalogueTest : public QObject {
    Q_OBJECT

    Harness h;
    QNetworkAccessManager network;

    // A control call through the network stack; the reply object, `status` its HTTP status.
    QJsonObject control(const QByteArray& method, const QString& name, const QJsonObject& body = {},
                        int* status = nullptr) {
        QNetworkRequest request(QUrl(h.base() + QStringLiteral("/__devserver/") + name));
        request.setSslConfiguration(trusting(h.server->caPath()));
        request.setRawHeader("Authorization", "Bearer " + h.server->adminToken().toLatin1());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* reply =
            network.sendCustomRequest(request, method, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        if (status)
            *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    QJsonObject operation(const QString& path, const QJsonObject& members) {
        return call(network, h.base(), h.server->caPath(), path, members).json();
    }

    // The songs (or singers) a page answers with.
    QJsonArray listOf(const QString& page, const QString& member = QStringLiteral("list")) {
        if (page == QLatin1String("album"))
            return operation(QStringLiteral("/PcAlbumSong/getSongList"), {{"id", "1003"}})
                .value(member)
                .toArray();
        if (page == QLatin1String("singer"))
            return operation(QStringLiteral("/psinger/getSongList"), {{"id", "102"}}).value(member).toArray();
        return operation(QStringLiteral("/pcsong/search"), {{"str", page}}).value(member).toArray();
    }

private slots:
    void initTestCase() { QVERIFY(h.start()); }
    void init() { control("POST", QStringLiteral("reset")); }

    void listsGrowToTheSizeSet_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("member");
        QTest::newRow("album") << "albumSongs"
                               << "album"
                               << "list";
        QTest::newRow("singer") << "singerSongs"
                                << "singer"
                                << "list";
        QTest::newRow("search songs") << "searchSongs"
                                      << "a"
                                      << "list";
        QTest::newRow("search singers") << "searchSingers"
                                        << "a"
                                        << "singer";
    }

    void listsGrowToTheSizeSet() {
        QFETCH(QString, size);
        QFETCH(QString, page);
        QFETCH(QString, member);
        const qsizetype demo = listOf(page, member).size();
        constexpr int wanted = 1234;
        int status = 0;
        const QJsonObject sizes = control("POST", QStringLiteral("catalogue"), {{size, wanted}}, &status);
        QCOMPARE(status, 200);
        QCOMPARE(sizes.value(size).toInt(), wanted);

        const QJsonArray list = listOf(page, member);
        QCOMPARE(list.size(), wanted);
        if (member == QLatin1String("list")) {
            // Songs of their own: no two rows share an id or a picture.
            QSet<QString> ids, pictures;
            for (const QJsonValue& song : list) {
                ids.insert(song.toObject().value(QStringLiteral("id")).toString());
                pictures.insert(song.toObject().value(QStringLiteral("photos")).toString());
            }
            QCOMPARE(ids.size(), wanted);
            QCOMPARE(pictures.size(), wanted);
            QCOMPARE(list.first().toObject().value(QStringLiteral("id")).toString(),
                     QStringLiteral("10000000"));
            QVERIFY(list.last()
                        .toObject()
                        .value(QStringLiteral("name"))
                        .toString()
                        .endsWith(QStringLiteral(" 1234")));
        }
        // The other pages keep the catalogue's lists.
        for (const QString& other :
             {QStringLiteral("album"), QStringLiteral("singer"), QStringLiteral("a")}) {
            if (other != page)
                QVERIFY2(listOf(other).size() < wanted, qPrintable(other));
        }
        // An empty query still finds nothing; the user's own album keeps its five songs.
        QCOMPARE(listOf(QStringLiteral(" "), member).size(), 0);
        const QString token = control("POST", QStringLiteral("session"), {{"user", "9001"}})
                                  .value(QStringLiteral("token"))
                                  .toString();
        const QJsonArray created =
            call(network, h.base(), h.server->caPath(), QStringLiteral("/Palbum/getAlbumList"), {}, token,
                 QStringLiteral("9001"))
                .json()
                .value(QStringLiteral("list"))
                .toArray();
        QVERIFY(!created.isEmpty());
        QCOMPARE(operation(QStringLiteral("/PcAlbumSong/getSongList"),
                           {{"id", created.first().toObject().value(QStringLiteral("id"))}})
                     .value(QStringLiteral("list"))
                     .toArray()
                     .size(),
                 5);

        control("DELETE", QStringLiteral("catalogue"));
        QCOMPARE(listOf(page, member).size(), demo);
        control("POST", QStringLiteral("catalogue"), {{size, wanted}});
        control("POST", QStringLiteral("reset"));
        QCOMPARE(listOf(page, member).size(), demo);
    }

    // A long list's song answers the song operations as its catalogue song, under its own id.
    void songsOfALongListPlay() {
        control("POST", QStringLiteral("catalogue"), {{"albumSongs", 500}});
        const QJsonArray list = listOf(QStringLiteral("album"));
        const QJsonObject song = list.at(203).toObject();
        const QString id = song.value(QStringLiteral("id")).toString();
        const QJsonObject model = operation(QStringLiteral("/pcsong/getPath"), {{"id", "3004"}});

        const QJsonObject detail = operation(QStringLiteral("/pcsong/getPath"), {{"id", id}});
        QCOMPARE(detail.value(QStringLiteral("errorCode")).toString(), QStringLiteral("0"));
        QCOMPARE(detail.value(QStringLiteral("id")).toString(), id);
        QCOMPARE(detail.value(QStringLiteral("name")), song.value(QStringLiteral("name")));
        QCOMPARE(detail.value(QStringLiteral("path")), model.value(QStringLiteral("path")));
        QCOMPARE(detail.value(QStringLiteral("lrc")), model.value(QStringLiteral("lrc")));
        QCOMPARE(operation(QStringLiteral("/Palbum/isLikeMusic"), {{"songid", id}})
                     .value(QStringLiteral("errorCode"))
                     .toString(),
                 QStringLiteral("0"));

        // Ids beyond the longest list, or written another way, are no songs.
        for (const QString& other : {QStringLiteral("10100000"), QStringLiteral("+10000001"),
                                     QStringLiteral("010000001"), QStringLiteral("9999999")})
            QCOMPARE(operation(QStringLiteral("/pcsong/getPath"), {{"id", other}})
                         .value(QStringLiteral("errorCode"))
                         .toString(),
                     QStringLiteral("2"));
    }

    void badSizesChangeNothing_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("negative") << QJsonObject{{"albumSongs", -1}};
        QTest::newRow("fraction") << QJsonObject{{"albumSongs", 2.5}};
        QTest::newRow("too many") << QJsonObject{{"albumSongs", 100001}};
        QTest::newRow("text") << QJsonObject{{"albumSongs", "50"}};
        QTest::newRow("unknown member") << QJsonObject{{"albumSongs", 50}, {"albums", 3}};
        QTest::newRow("one good, one bad") << QJsonObject{{"albumSongs", 50}, {"singerSongs", -5}};
    }

    void badSizesChangeNothing() {
        QFETCH(QJsonObject, body);
        control("POST", QStringLiteral("catalogue"), {{"albumSongs", 7}});
        int status = 0;
        const QJsonObject answer = control("POST", QStringLiteral("catalogue"), body, &status);
        QCOMPARE(status, 400);
        QVERIFY(!answer.value(QStringLiteral("error")).toString().isEmpty());
        const QJsonObject sizes = control("GET", QStringLiteral("catalogue"));
        QCOMPARE(sizes.value(QStringLiteral("albumSongs")).toInt(), 7);
        QCOMPARE(sizes.value(QStringLiteral("singerSongs")).toInt(), 0);
        QCOMPARE(listOf(QStringLiteral("album")).size(), 7);
    }
};

QTEST_GUILESS_MAIN(DevServerCatalogueTest)
#include "tst_devserver_catalogue.moc"
