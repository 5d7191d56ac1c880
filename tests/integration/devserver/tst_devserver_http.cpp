// The stand-in service's HTTP layer seen from a real TLS client: byte ranges, HEAD,
// kept-alive and pipelined requests, clients that walk away mid-stream, malformed requests,
// certificate checks, and the web pages and pictures the client opens.

#include "DevServerTestSupport.h"

#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QWebSocket>

using namespace devtest;

// Each slot opens its own connection to the one server that the shared harness starts in
// initTestCase. Rows and slots therefore share the server's state and its request log, but never a
// client socket.
class DevServerHttpTest : public QObject {
    Q_OBJECT

    Harness h;
    // Filled once in initTestCase. Every range row compares the served body against a slice of
    // these bytes.
    QByteArray installer; // the file the range tests read, as it is on disk

    // Both helpers read from the started server, so they mean something only after initTestCase
    // has passed.
    QString ca() const { return h.server->caPath(); }
    quint16 port() const { return h.server->port(); }

private slots:
    void initTestCase() {
        QVERIFY(h.start());
        // The installer is read through the server's own media folder, so the expected bytes are
        // exactly the ones it serves. The size check stops the run before any range row relies on
        // a file of the wrong length.
        QFile file(h.server->media().absolute(QStringLiteral("download/Tavelo-Setup-1.0.12.exe")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        installer = file.readAll();
        QCOMPARE(installer.size(), MediaForge::installerSize);
    }

    // Columns are the Range header value (empty means no header is sent), the expected status, and
    // the inclusive first and last byte of the expected body. Rows answered 416 carry first 0 and
    // last -1 because no body is compared for them.
    void ranges_data() {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        const qint64 size = MediaForge::installerSize;
        QTest::newRow("none") << QByteArray() << 200 << qint64(0) << size - 1;
        QTest::newRow("closed") << QByteArray("bytes=100-199") << 206 << qint64(100) << qint64(199);
        QTest::newRow("one byte") << QByteArray("bytes=0-0") << 206 << qint64(0) << qint64(0);
        QTest::newRow("open end") << QByteArray("bytes=6000000-") << 206 << qint64(6000000) << size - 1;
        // The suffix form counts from the end: bytes=-500 selects size-500 through size-1, which
        // is 500 bytes.
        QTest::newRow("suffix") << QByteArray("bytes=-500") << 206 << size - 500 << size - 1;
        // A suffix longer than the file is clamped to the whole file, yet the answer is still 206
        // rather than 200.
        QTest::newRow("suffix longer than file")
            << QByteArray("bytes=-99999999") << 206 << qint64(0) << size - 1;
        // An end beyond the file is cut down to size-1 instead of being refused.
        QTest::newRow("end past the file")
            << QByteArray("bytes=6291000-99999999") << 206 << qint64(6291000) << size - 1;
        QTest::newRow("start past the file")
            << QByteArray("bytes=6291456-") << 416 << qint64(0) << qint64(-1);
        // A zero-length suffix selects no bytes, so it is unsatisfiable just like a start past the
        // end.
        QTest::newRow("empty suffix") << QByteArray("bytes=-0") << 416 << qint64(0) << qint64(-1);
        // This row and the next two are ranges the server ignores. Several ranges, a reversed pair
        // and a unit other than bytes all fall back to a plain 200 with the full file, not an
        // error.
        QTest::newRow("several ranges: whole file")
            << QByteArray("bytes=0-1,5-6") << 200 << qint64(0) << size - 1;
        QTest::newRow("reversed: whole file") << QByteArray("bytes=9-3") << 200 << qint64(0) << size - 1;
        QTest::newRow("other unit: whole file") << QByteArray("items=0-3") << 200 << qint64(0) << size - 1;
    }

    void ranges() {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        RawClient client(port(), ca());
        QVERIFY(client.waitEncrypted());
        // An empty row sends no Range line at all, which covers the plain GET path.
        const QByteArray header = range.isEmpty() ? QByteArray() : "Range: " + range + "\r\n";
        client.send(RawClient::get("/download/Tavelo-Setup-1.0.12.exe", header));
        const auto response = client.read();
        QVERIFY(response);
        QCOMPARE(response->status, status);
        // Accept-Ranges is expected on every answer, including 200 and 416.
        QCOMPARE(response->header("Accept-Ranges"), QByteArray("bytes"));
        if (status == 416) {
            // A 416 answer uses the star form with only the total length. No body check follows
            // it.
            QCOMPARE(response->header("Content-Range"), "bytes */" + QByteArray::number(installer.size()));
            return;
        }
        // Both length and content are checked. For example, the closed row 100-199 expects 100
        // bytes equal to installer.mid(100, 100).
        QCOMPARE(response->body.size(), last - first + 1);
        QVERIFY(response->body == installer.mid(first, last - first + 1));
        // Only partial answers are checked for Content-Range; a 200 answer is not checked for its
        // absence.
        if (status == 206) {
            QCOMPARE(response->header("Content-Range"), "bytes " + QByteArray::number(first) + '-' +
                                                            QByteArray::number(last) + '/' +
                                                            QByteArray::number(installer.size()));
        }
    }

    void headSendsHeadersOnlyAndKeepsTheConnection() {
        RawClient client(port(), ca());
        QVERIFY(client.waitEncrypted());
        client.send(RawClient::get("/img/album/1001.jpg", {}, "HEAD"));
        // The argument is true here and for the 100 interim answer below, the two reads where only
        // headers arrive.
        const auto head = client.read(true);
        QVERIFY(head);
        QCOMPARE(head->status, 200);
        QCOMPARE(head->header("Content-Type"), QByteArray("image/jpeg"));
        // The length announced by HEAD is kept, so the GET below must send exactly that many body
        // bytes.
        const qint64 length = head->header("Content-Length").toLongLong();
        QVERIFY(length > 1000);
        // Had the server sent a body after the HEAD answer, it would be read as the next answer.
        client.send(RawClient::get("/img/album/1001.jpg"));
        const auto get = client.read();
        QVERIFY(get);
        QCOMPARE(get->status, 200);
        QCOMPARE(get->body.size(), length);
        // Decoding proves the bytes form a real JPEG and not only the right count.
        QVERIFY(!QImage::fromData(get->body, "JPEG").isNull());
    }

    void pipelinedRequestsAnswerInOrderOnOneConnection() {
        RawClient client(port(), ca());
        QVERIFY(client.waitEncrypted());
        // All three requests go out in one write. The server must split them out of a single
        // buffer and answer them in the order sent.
        client.send(RawClient::get("/help") +
                    RawClient::get("/download/Tavelo-Setup-1.0.12.exe", "Range: bytes=0-9\r\n") +
                    RawClient::get("/no/such/page"));
        const auto first = client.read();
        const auto second = client.read();
        const auto third = client.read();
        QVERIFY(first && second && third);
        QCOMPARE(first->status, 200);
        QVERIFY(first->body.contains("<html"));
        QCOMPARE(second->status, 206);
        // bytes=0-9 is an inclusive range of ten bytes, so it equals installer.left(10).
        QVERIFY(second->body == installer.left(10));
        QCOMPARE(third->status, 404);
        // The 404 for the third request must not have closed the connection.
        QCOMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
    }

    void expectContinueIsAnswered() {
        const QByteArray body = R"({"deviceid":"d","platform":"windows","appversion":"1.0.11"})";
        RawClient client(port(), ca());
        QVERIFY(client.waitEncrypted());
        // Only the headers go out. The body is held back until the 100 answer arrives, so a server
        // that waited for the body before replying would stall here.
        client.send("POST /home/homelist HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\n\r\n");
        const auto interim = client.read(true);
        QVERIFY(interim);
        QCOMPARE(interim->status, 100);
        client.send(body);
        const auto response = client.read();
        QVERIFY(response);
        QCOMPARE(response->status, 200);
        // The final answer arrives after the late body, which shows the server joined the
        // held-back body to the earlier headers as one request.
        QVERIFY(response->body.contains("\"errorCode\":\"0\""));
    }

    void connectionCloseIsHonoured() {
        RawClient client(port(), ca());
        QVERIFY(client.waitEncrypted());
        client.send(RawClient::get("/help", "Connection: close\r\n"));
        const auto response = client.read();
        QVERIFY(response);
        // The server must echo Connection: close and then close from its side; waitClosed fails if
        // the socket stays open.
        QCOMPARE(response->header("Connection"), QByteArray("close"));
        QVERIFY(client.waitClosed());
    }

    void clientsThatWalkAwayMidStreamCostNothing() {
        // What a media player does on every seek: ask for the file, read a little, hang up.
        for (int i = 0; i < 20; ++i) {
            auto client = std::make_unique<RawClient>(port(), ca());
            QVERIFY(client->waitEncrypted());
            client->send(RawClient::get("/download/Tavelo-Setup-1.0.12.exe",
                                        "Range: bytes=" + QByteArray::number(i * 1000) + "-\r\n"));
            // Waiting for the first bytes ensures the server is mid-stream when the client leaves.
            QVERIFY(QTest::qWaitFor([&] { return client->socket.bytesAvailable() > 0; }, 5000));
            if (i % 2)
                client->socket.abort();
            else
                client->socket.disconnectFromHost();
        }
        // The count must fall to zero, so the server has to notice both kinds of hang-up while it
        // still has file data to send.
        QTRY_COMPARE_WITH_TIMEOUT(h.server->openConnections(), 0, 10'000);

        RawClient after(port(), ca());
        QVERIFY(after.waitEncrypted());
        after.send(RawClient::get("/download/Tavelo-Setup-1.0.12.exe"));
        // The longer timeout covers reading the whole file. Matching bytes show the abandoned
        // streams left nothing behind that disturbs a new full download.
        const auto response = after.read(false, 30'000);
        QVERIFY(response);
        QVERIFY(response->body == installer);
    }

    void malformedRequestsGetAClearAnswer_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("status");
        QTest::newRow("request line") << QByteArray("GARBAGE\r\n\r\n") << 400;
        // A target in absolute form is refused with 400 even though a Host line is present.
        QTest::newRow("absolute target") << QByteArray("GET http://x/ HTTP/1.1\r\nHost: x\r\n\r\n") << 400;
        QTest::newRow("header line") << QByteArray("GET / HTTP/1.1\r\nNo colon here\r\n\r\n") << 400;
        // A version other than HTTP/1.1 gets 505, not 400.
        QTest::newRow("version") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 505;
        // The chunked transfer coding is refused as not implemented (501). No Content-Length is
        // sent, so the request carries no body.
        QTest::newRow("chunked body")
            << QByteArray("POST /home/homelist HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n") << 501;
        QTest::newRow("length not a number")
            << QByteArray("POST /home/homelist HTTP/1.1\r\nContent-Length: ten\r\n\r\n") << 400;
        // 413 comes from the declared length alone; no body bytes are ever sent.
        QTest::newRow("body too large")
            << QByteArray("POST /home/homelist HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n") << 413;
        // A single 40 KiB header line pushes the request head over the server's limit, which must
        // be answered with 431.
        QTest::newRow("head too large")
            << "GET / HTTP/1.1\r\nX-Filler: " + QByteArray(40 * 1024, 'a') + "\r\n\r\n"
            << 431;
    }

    void malformedRequestsGetAClearAnswer() {
        QFETCH(QByteArray, raw);
        QFETCH(int, status);
        RawClient client(port(), ca());
        QVERIFY(client.waitEncrypted());
        client.send(raw);
        const auto response = client.read();
        QVERIFY(response);
        QCOMPARE(response->status, status);
        // Every error answer must carry an explanatory body, and the server then closes the
        // connection.
        QVERIFY(!response->body.isEmpty());
        QVERIFY(client.waitClosed());
    }

    void certificateIsCheckedAgainstTheGeneratedCa_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("trustCa");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("ip, trusted") << QStringLiteral("127.0.0.1") << true << true;
        QTest::newRow("localhost, trusted") << QStringLiteral("localhost") << true << true;
        // Only the IP is tried without the generated CA. The localhost row shows the certificate
        // also matches that name.
        QTest::newRow("ip, system CAs only") << QStringLiteral("127.0.0.1") << false << false;
    }

    void certificateIsCheckedAgainstTheGeneratedCa() {
        QFETCH(QString, host);
        QFETCH(bool, trustCa);
        QFETCH(bool, succeeds);
        QNetworkAccessManager network; // its own: kept-alive connections skip the certificate check
        QNetworkRequest request(QUrl(QStringLiteral("https://%1:%2/help").arg(host).arg(port())));
        // trusting(ca()) adds the generated CA. The default configuration holds only system CAs,
        // so the handshake must fail.
        request.setSslConfiguration(trustCa ? trusting(ca()) : QSslConfiguration::defaultConfiguration());
        QNetworkReply* reply = network.get(request);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10'000);
        QCOMPARE(reply->error() == QNetworkReply::NoError, succeeds);
        // A failure must be the handshake itself, not a later HTTP error.
        if (!succeeds)
            QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
        reply->deleteLater();
    }

    void pagesAndPictures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        // The type is matched as a prefix, so a charset parameter after text/html still passes.
        QTest::newRow("help") << QStringLiteral("/help") << 200 << QByteArray("text/html");
        QTest::newRow("privacy") << QStringLiteral("/privacy_v2.html") << 200 << QByteArray("text/html");
        QTest::newRow("user agreement") << QStringLiteral("/help/user") << 200 << QByteArray("text/html");
        QTest::newRow("member agreement")
            << QStringLiteral("/help/memberagreement_cn") << 200 << QByteArray("text/html");
        QTest::newRow("public site") << QStringLiteral("/") << 200 << QByteArray("text/html");
        QTest::newRow("download page") << QStringLiteral("/download") << 200 << QByteArray("text/html");
        QTest::newRow("scan help 1") << QStringLiteral("/2/IMG_298371C71803-1.jpg") << 200
                                     << QByteArray("image/jpeg");
        QTest::newRow("scan help 2") << QStringLiteral("/2/2022091502.jpg") << 200
                                     << QByteArray("image/jpeg");
        QTest::newRow("scan help 3") << QStringLiteral("/2/2022091501.jpg") << 200
                                     << QByteArray("image/jpeg");
        QTest::newRow("media session picture")
            << QStringLiteral("/staticweb/img/mindex-bg.jpg") << 200 << QByteArray("image/jpeg");
        QTest::newRow("unknown") << QStringLiteral("/nothing/here") << 404 << QByteArray("text/plain");
        // Encoded slashes must not let a path climb out of the served folder. Such a request gets
        // the same 404 as any unknown path.
        QTest::newRow("escape from the folder")
            << QStringLiteral("/img/..%2F..%2Ftls%2Fserver.key") << 404 << QByteArray("text/plain");
        // This row and the next check that the server's own state and key files are never served.
        QTest::newRow("state file") << QStringLiteral("/accounts.json") << 404 << QByteArray("text/plain");
        QTest::newRow("key") << QStringLiteral("/tls/server.key") << 404 << QByteArray("text/plain");
    }

    void pagesAndPictures() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        RawClient client(port(), ca());
        QVERIFY(client.waitEncrypted());
        client.send(RawClient::get(path.toUtf8()));
        const auto response = client.read();
        QVERIFY(response);
        QCOMPARE(response->status, status);
        QVERIFY2(response->header("Content-Type").startsWith(type), response->header("Content-Type"));
        if (type == "image/jpeg") {
            const QImage image = QImage::fromData(response->body, "JPEG");
            QVERIFY(!image.isNull());
            // A width of at least 200 rules out a tiny placeholder image.
            QVERIFY(image.width() >= 200);
        }
    }

    // The socket upgrade is offered only at its own path. Here another path must end in an error
    // or an unconnected socket, with no text message.
    void webSocketUpgradeOnlyAtItsPath() {
        QWebSocket socket;
        socket.setSslConfiguration(trusting(ca()));
        QSignalSpy errors(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error));
        QSignalSpy messages(&socket, &QWebSocket::textMessageReceived);
        socket.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/elsewhere").arg(port())));
        // Either an error signal or the unconnected state counts as refusal; the loop waits for
        // whichever comes first.
        QTRY_VERIFY_WITH_TIMEOUT(errors.size() > 0 || socket.state() == QAbstractSocket::UnconnectedState,
                                 10'000);
        QCOMPARE(messages.size(), 0);
        QVERIFY(socket.state() != QAbstractSocket::ConnectedState);
    }
};

QTEST_GUILESS_MAIN(DevServerHttpTest)
#include "tst_devserver_http.moc"
