/*
 * Checks the local file name DownloadService derives from a song address and its ids. The name is
 * the ids, a dash and the address's last path segment in percent-encoded form with the query
 * dropped, placed in the application's folder inside the Music folder beside the downloads folder.
 * Rows whose expected name is empty cover ids or segments that could climb out of that folder. For
 * those, the awaited getDownloadPath result is empty and downloadPathOrThrow throws
 * DownloadPathError.
 */
#include "RegistryTestMain.h"
#include "store/DownloadService.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <qcorotask.h>

class TestDownloadPath : public QObject {
    Q_OBJECT
private slots:
    void localName_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("name"); // empty: no name
        QTest::newRow("plain") << "https://cdn.test/a/b/song.mp3"
                               << "123"
                               << "123-song.mp3";
        // A raw space and an already encoded one give the same name, so the segment is neither
        // encoded twice nor left with a bare space.
        QTest::newRow("space") << "https://cdn.test/a/my song.mp3"
                               << "7"
                               << "7-my%20song.mp3";
        QTest::newRow("encoded space") << "https://cdn.test/a/my%20song.mp3"
                                       << "7"
                                       << "7-my%20song.mp3";
        QTest::newRow("query ignored") << "https://cdn.test/s.ogg?sig=1"
                                       << "5"
                                       << "5-s.ogg";
        // Empty ids are accepted and still leave the leading dash.
        QTest::newRow("empty ids") << "https://cdn.test/s.ogg"
                                   << ""
                                   << "-s.ogg";
        // The ids become part of the file name, so a separator or a bare dot-dot in them makes the
        // whole name refused rather than stripped.
        QTest::newRow("ids with slash") << "https://cdn.test/s.ogg"
                                        << "../x"
                                        << "";
        QTest::newRow("ids with backslash") << "https://cdn.test/s.ogg"
                                            << "a\\b"
                                            << "";
        QTest::newRow("ids dot-dot") << "https://cdn.test/s.ogg"
                                     << ".."
                                     << "";
        QTest::newRow("segment dot-dot") << "https://cdn.test/a/.."
                                         << "1"
                                         << "";
        // An encoded slash is refused too, so decoding the segment cannot yield a path that leaves
        // the folder.
        QTest::newRow("segment with encoded slash") << "https://cdn.test/..%2F..%2Fx"
                                                    << "1"
                                                    << "";
    }
    void localName() {
        QFETCH(QString, address);
        QFETCH(QString, ids);
        QFETCH(QString, name);
        // waitFor runs the coroutine to its end on this thread; an empty optional marks a refused
        // name.
        const std::optional<QString> local = QCoro::waitFor(DownloadService::getDownloadPath(address, ids));
        if (name.isEmpty()) {
            QVERIFY(!local);
            QVERIFY_THROWS_EXCEPTION(DownloadPathError, DownloadService::downloadPathOrThrow(address, ids));
            return;
        }
        QVERIFY(local);
        // The Tavelo folder in the Music folder beside the downloads folder.
        const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        // cleanPath folds away the "..", so the comparison holds wherever the platform puts the
        // downloads folder.
        QCOMPARE(*local,
                 QDir::cleanPath(downloads.absolutePath() + QStringLiteral("/../Music/Tavelo/") + name));
    }
};

TAVELO_TEST_GUILESS_MAIN(TestDownloadPath)
#include "tst_download_path.moc"
