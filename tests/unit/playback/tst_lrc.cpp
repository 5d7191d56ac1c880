#include "RegistryTestMain.h"
#include "playback/LrcService.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using std::chrono::microseconds;

Q_DECLARE_METATYPE(std::optional<microseconds>)

namespace {

QList<LrcLineBo> lines(std::initializer_list<std::pair<microseconds, const char*>> entries) {
    QList<LrcLineBo> out;
    for (const auto& [time, text] : entries)
        out.append(LrcLineBo{time, QString::fromUtf8(text)});
    return out;
}

} // namespace

class TestLrc : public QObject {
    Q_OBJECT
private slots:
    void parseDuration_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<std::optional<microseconds>>("expected");
        QTest::newRow("minutes and seconds") << "01:02.50" << std::optional<microseconds>(62500ms);
        QTest::newRow("hours") << "1:02:03.5" << std::optional<microseconds>(1h + 2min + 3500ms);
        QTest::newRow("seconds only") << "12.5" << std::optional<microseconds>(12500ms);
        QTest::newRow("fields before hours ignored") << "9:1:00:00" << std::optional<microseconds>(1h);
        QTest::newRow("rounded to the microsecond") << "00:00.0000005" << std::optional<microseconds>(1us);
        QTest::newRow("three decimals") << "00:05.123" << std::optional<microseconds>(5123ms);
        QTest::newRow("metadata tag") << "ti:Song" << std::optional<microseconds>();
        QTest::newRow("empty") << "" << std::optional<microseconds>();
        QTest::newRow("minutes not whole") << "1.5:00" << std::optional<microseconds>();
        QTest::newRow("not finite") << "00:inf" << std::optional<microseconds>();
    }
    void parseDuration() {
        QFETCH(QString, tag);
        QFETCH(std::optional<microseconds>, expected);
        QCOMPARE(LrcService::parseDuration(tag), expected);
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<LrcLineBo>>("expected");
        QTest::newRow("two lines") << "[00:10.00]First\n[00:20.00]Second"
                                   << lines({{10s, "First"}, {20s, "Second"}});
        QTest::newRow("tag alone gives empty text") << "[00:03.00]" << lines({{3s, ""}});
        QTest::newRow("untimed and blank lines skipped")
            << "title\n\n[00:01.00]a\n  [00:02.00]indented\nplain\n[00:03.00 unclosed\n[00:04.00]b"
            << lines({{1s, "a"}, {4s, "b"}});
        QTest::newRow("only the first tag is read")
            << "[00:05.00][00:30.00]Chorus" << lines({{5s, "[00:30.00]Chorus"}});
        QTest::newRow("carriage return stays") << "[00:01.00]a\r\n[00:02.00]b\r\n"
                                               << lines({{1s, "a\r"}, {2s, "b\r"}});
        QTest::newRow("order of the text kept")
            << "[00:20.00]late\n[00:10.00]early" << lines({{20s, "late"}, {10s, "early"}});
        QTest::newRow("metadata tags skipped") << "[ti:Name]\n[ar:Singer]\n[00:01.00]x" << lines({{1s, "x"}});
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QList<LrcLineBo>, expected);
        QCOMPARE(LrcService::parse(text), expected);
    }

    void tracking_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<microseconds>>("positions");
        QTest::addColumn<QStringList>("expected"); // "-" for the empty line
        const QString twoLines = QStringLiteral("[00:10.00]First\n[00:20.00]Second");
        QTest::newRow("before, between")
            << twoLines << QList<microseconds>{5s, 15s} << QStringList{"-", "First"};
        QTest::newRow("at a line's time") << twoLines << QList<microseconds>{10s} << QStringList{"First"};
        QTest::newRow("past the last line")
            << twoLines << QList<microseconds>{15s, 25s} << QStringList{"First", "Second"};
        QTest::newRow("back to the start")
            << twoLines << QList<microseconds>{25s, 1s} << QStringList{"Second", "-"};
        QTest::newRow("out of order: first later line in list order")
            << "[00:20.00]late\n[00:10.00]early\n[00:30.00]last" << QList<microseconds>{15s, 25s}
            << QStringList{"-", "early"};
    }
    void tracking() {
        QFETCH(QString, text);
        QFETCH(QList<microseconds>, positions);
        QFETCH(QStringList, expected);
        LrcService service;
        SongDetailBo song;
        song.lrc = text;
        service.fillLrc(song);
        for (int i = 0; i < positions.size(); ++i) {
            service.track(positions.at(i));
            const QString want = expected.at(i) == QLatin1String("-") ? QString() : expected.at(i);
            QCOMPARE(service.currentLine().text, want);
            if (want.isEmpty())
                QCOMPARE(service.currentLine(), LrcLineBo::empty());
        }
    }

    void songWithoutLyricsShowsNameAndSinger() {
        LrcService service;
        SongDetailBo withLyrics;
        withLyrics.lrc = QStringLiteral("[00:01.00]one\n[00:02.00]two");
        service.fillLrc(withLyrics);
        service.track(5s);
        QCOMPARE(service.currentLine().text, QStringLiteral("two"));

        SongDetailBo plain;
        plain.name = QStringLiteral("Name");
        plain.sn = QStringLiteral("Singer");
        plain.lrc = QString();
        QSignalSpy linesChanged(&service, &LrcService::linesChanged);
        service.fillLrc(plain);
        QCOMPARE(linesChanged.count(), 1);
        QCOMPARE(service.lines(), lines({{0s, "Name"}, {0s, "Singer"}}));
        // No line of the song before stays lit, and none of these two is "sung".
        QCOMPARE(service.currentLine(), LrcLineBo::empty());
        service.track(30s);
        QCOMPARE(service.currentLine(), LrcLineBo::empty());
        QCOMPARE(service.currentIndex(), -1);
    }

    void lineEquality() {
        const LrcLineBo a{1s, QStringLiteral("x")};
        QCOMPARE(a, (LrcLineBo{1s, QStringLiteral("x")}));
        QVERIFY(a != (LrcLineBo{2s, QStringLiteral("x")}));
        QVERIFY(a != (LrcLineBo{1s, QStringLiteral("y")}));
        QCOMPARE(qHash(a), qHash(LrcLineBo{1s, QStringLiteral("x")}));
    }
};

TAVELO_TEST_GUILESS_MAIN(TestLrc)
#include "tst_lrc.moc"
