// The screens' list models without a window, against small JSON fixtures: which rows each
// change inserts, removes or reports changed (a list is never reset), and what the roles say.
#include "api/bo/AlbumBo.h"
#include "api/bo/MeAlbumBo.h"
#include "api/bo/SearchBo.h"
#include "api/bo/SingerBo.h"
#include "api/bo/SongBo.h"
#include "api/bo/VipRecordBo.h"
#include "screens/AlbumListModel.h"
#include "screens/MeSectionsModel.h"
#include "screens/SearchResultModel.h"
#include "screens/SingerListModel.h"
#include "screens/SongListModel.h"
#include "screens/VipRecordListModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

QJsonObject fixture(const QString& name) {
    QFile file(QStringLiteral(TAVELO_SCREENS_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

template <class T> QList<T> decoded(const QJsonArray& array) {
    QList<T> list;
    for (const QJsonValue& value : array)
        list.append(T::fromJson(value.toObject()));
    return list;
}

// The album's songs by id, "c*" for song c under another name.
QList<SongBo> songs(const QString& ids) {
    const QList<SongBo> album =
        decoded<SongBo>(fixture(QStringLiteral("album_songs.json"))["list"].toArray());
    QList<SongBo> list;
    for (QString id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool renamed = id.endsWith(QLatin1Char('*'));
        id.remove(QLatin1Char('*'));
        SongBo song = *std::find_if(album.begin(), album.end(), [&](const SongBo& s) { return s.id == id; });
        if (renamed)
            song.name += QStringLiteral("\ue2b9");
        list.append(song);
    }
    return list;
}

QVariantMap rowOf(const QAbstractItemModel& model, int row) {
    QVariantMap values;
    const QHash<int, QByteArray> names = model.roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        values.insert(QString::fromLatin1(it.value()), model.index(row, 0).data(it.key()));
    return values;
}

QString column(const QAbstractItemModel& model, int role) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, 0).data(role).toString();
    return values.join(QLatin1Char(','));
}

// What a model told its views, each signal's rows as "first-last" in the order sent.
class RowSignals {
public:
    explicit RowSignals(QAbstractItemModel& model)
        : _inserted(&model, &QAbstractItemModel::rowsInserted)
        , _removed(&model, &QAbstractItemModel::rowsRemoved)
        , _changed(&model, &QAbstractItemModel::dataChanged)
        , _reset(&model, &QAbstractItemModel::modelReset)
        , _layout(&model, &QAbstractItemModel::layoutChanged) {}

    QStringList inserted() const { return _ranges(_inserted, 1, 2); }
    QStringList removed() const { return _ranges(_removed, 1, 2); }
    QStringList changed() const {
        QStringList ranges;
        for (const QList<QVariant>& signal : _changed)
            ranges << QStringLiteral("%1-%2")
                          .arg(signal.at(0).toModelIndex().row())
                          .arg(signal.at(1).toModelIndex().row());
        return ranges;
    }
    int resets() const { return int(_reset.count() + _layout.count()); }
    void clear() {
        _inserted.clear();
        _removed.clear();
        _changed.clear();
        _reset.clear();
        _layout.clear();
    }

private:
    static QStringList _ranges(const QSignalSpy& spy, int first, int last) {
        QStringList ranges;
        for (const QList<QVariant>& signal : spy)
            ranges << QStringLiteral("%1-%2").arg(signal.at(first).toInt()).arg(signal.at(last).toInt());
        return ranges;
    }

    QSignalSpy _inserted, _removed, _changed, _reset, _layout;
};

} // namespace

class TestListModels : public QObject {
    Q_OBJECT

private slots:
    // A song list taking the page's next list: only the rows that differ move, in steps a view
    // can follow.
    void songRowsFollowEveryChange_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("the first answer")
            << ""
            << "a,b,c,b,d,e" << QStringList() << QStringList{"0-5"} << QStringList();
        QTest::newRow("the same list again")
            << "a,b,c,b,d,e"
            << "a,b,c,b,d,e" << QStringList() << QStringList() << QStringList();
        // Removing a song from an album takes every row of it, from the back.
        QTest::newRow("a song listed twice removed")
            << "a,b,c,b,d,e"
            << "a,c,d,e" << QStringList{"3-3", "1-1"} << QStringList() << QStringList();
        QTest::newRow("the last song removed")
            << "a,b,c"
            << "a,b" << QStringList{"2-2"} << QStringList() << QStringList();
        QTest::newRow("songs added here and there")
            << "a,c,e"
            << "a,b,c,d,e" << QStringList() << QStringList{"1-1", "3-3"} << QStringList();
        QTest::newRow("a song renamed") << "a,b,c,d"
                                        << "a,b,c*,d" << QStringList() << QStringList() << QStringList{"2-2"};
        QTest::newRow("reordered") << "a,b,c"
                                   << "c,a,b" << QStringList{"0-2"} << QStringList{"0-2"} << QStringList();
        QTest::newRow("another album")
            << "a,b"
            << "d,e,c" << QStringList{"0-1"} << QStringList{"0-2"} << QStringList();
        QTest::newRow("emptied while loading") << "a,b,c"
                                               << "" << QStringList{"0-2"} << QStringList() << QStringList();
    }

    void songRowsFollowEveryChange() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, changed);
        SongListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(songs(before));
        RowSignals rows(model);
        QSignalSpy count(&model, &SongListModel::countChanged);

        model.setRows(songs(after));
        QCOMPARE(rows.removed(), removed);
        QCOMPARE(rows.inserted(), inserted);
        QCOMPARE(rows.changed(), changed);
        QCOMPARE(rows.resets(), 0);
        QCOMPARE(count.count(), songs(before).size() == songs(after).size() ? 0 : 1);
        QCOMPARE(model.count(), songs(after).size());
        QCOMPARE(column(model, SongListModel::SongIdRole), QString(after).remove(QLatin1Char('*')));
        QCOMPARE(column(model, SongListModel::NameRole), [&] {
            QStringList names;
            for (const SongBo& song : songs(after))
                names << song.name;
            return names.join(QLatin1Char(','));
        }());
    }

    void songRoles() {
        SongListModel model;
        model.setRows(songs(QStringLiteral("b,c")));
        const QVariantMap b{{"id", "b"},
                            {"name", QStringLiteral("\ue2b2")},
                            {"sn", QStringLiteral("\ue2d8")},
                            {"vip", true},
                            {"photos", "https://img.test/b.jpg"}};
        QCOMPARE(rowOf(model, 0), (QVariantMap{{"songId", "b"},
                                               {"name", QStringLiteral("\ue2b2")},
                                               {"singer", QStringLiteral("\ue2d8")},
                                               {"photos", "https://img.test/b.jpg"},
                                               {"vip", true},
                                               {"song", b}}));
        // Members the service left out read as nothing, not as a failure.
        QCOMPARE(model.index(1, 0).data(SongListModel::PhotosRole), QVariant(QString()));
        QCOMPARE(model.index(1, 0).data(SongListModel::VipRole), QVariant(false));
    }

    // What the search page lists for how many singers and songs were found, and whether the
    // songs are opened.
    void searchSections_data() {
        QTest::addColumn<int>("singers");
        QTest::addColumn<int>("songs");
        QTest::addColumn<bool>("songsCollapsed");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("nothing") << 0 << 0 << true << "";
        QTest::newRow("singers only") << 3 << 0 << true << "header,singer,singer,singer";
        QTest::newRow("five songs: no toggle") << 0 << 5 << true << "header,song,song,song,song,song";
        QTest::newRow("six songs, collapsed") << 0 << 6 << true << "header,song,song,song,song,song,toggle";
        QTest::newRow("six songs, opened")
            << 0 << 6 << false << "header,song,song,song,song,song,song,toggle";
        QTest::newRow("both") << 1 << 7 << true << "header,singer,header,song,song,song,song,song,toggle";
    }

    void searchSections() {
        QFETCH(int, singers);
        QFETCH(int, songs);
        QFETCH(bool, songsCollapsed);
        QFETCH(QString, kinds);
        SearchBo result = SearchBo::fromJson(fixture(QStringLiteral("search.json")));
        result.singer = result.singer.mid(0, singers);
        result.list = result.list.mid(0, songs);
        SearchResultModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.show(&result, true, songsCollapsed);
        QCOMPARE(column(model, SearchResultModel::KindRole), kinds);
        if (kinds.endsWith(QLatin1String("toggle")))
            QCOMPARE(model.index(model.count() - 1, 0).data(SearchResultModel::CollapsedRole),
                     QVariant(songsCollapsed));
    }

    // Opening a section inserts its rows past the fifth and changes its toggle; closing it
    // removes them again. The singers' section stands still.
    void searchToggleMovesOnlyItsRows() {
        const SearchBo result = SearchBo::fromJson(fixture(QStringLiteral("search.json")));
        SearchResultModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        RowSignals rows(model);
        model.show(&result, true, true);
        QCOMPARE(rows.inserted(), QStringList{"0-10"});
        QCOMPARE(rowOf(model, 2), (QVariantMap{{"kind", "singer"},
                                               {"section", "singer"},
                                               {"itemIndex", 1},
                                               {"name", QStringLiteral("\ue2c3")},
                                               {"detail", QString()},
                                               {"hasResume", false},
                                               {"photos", "https://img.test/s2.jpg"},
                                               {"collapsed", false}}));
        QCOMPARE(model.index(4, 0).data(SearchResultModel::NameRole), QVariant("song"));
        QCOMPARE(model.index(10, 0).data(SearchResultModel::SectionRole), QVariant("song"));
        rows.clear();

        model.show(&result, true, false);
        QCOMPARE(rows.inserted(), QStringList{"10-11"});
        QCOMPARE(rows.removed(), QStringList());
        QCOMPARE(rows.changed(), QStringList{"12-12"});
        QCOMPARE(model.index(11, 0).data(SearchResultModel::ItemIndexRole), QVariant(6));
        QCOMPARE(model.index(12, 0).data(SearchResultModel::CollapsedRole), QVariant(false));
        rows.clear();

        model.show(&result, true, true);
        QCOMPARE(rows.removed(), QStringList{"10-11"});
        QCOMPARE(rows.inserted(), QStringList());
        QCOMPARE(rows.changed(), QStringList{"10-10"});
        rows.clear();

        // The same answer again (a new search for the same words) moves nothing.
        const SearchBo again = result;
        model.show(&again, true, true);
        QCOMPARE(rows.inserted() + rows.removed() + rows.changed(), QStringList());
        model.show(nullptr, true, true);
        QCOMPARE(rows.removed(), QStringList{"0-10"});
        QCOMPARE(rows.resets(), 0);
    }

    // Taking an album out of a section removes its row; the albums behind it only learn their
    // new place, and the same album in another section stays.
    void meAlbumRemovedInPlace() {
        QList<MeAlbumBo> sections =
            decoded<MeAlbumBo>(fixture(QStringLiteral("me_albums.json"))["list"].toArray());
        MeSectionsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSections(sections);
        QCOMPARE(column(model, MeSectionsModel::KindRole),
                 QStringLiteral("title,album,album,title,album,album,album,title,album"));
        QCOMPARE(column(model, MeSectionsModel::AlbumIdRole),
                 QStringLiteral(",50001,1010,,1010,1011,1012,,2"));
        QCOMPARE(rowOf(model, 5), (QVariantMap{{"kind", "album"},
                                               {"section", 1},
                                               {"albumIndex", 1},
                                               {"text", QStringLiteral("\ue2a2")},
                                               {"hasType", true},
                                               {"albumId", "1011"},
                                               {"name", QString()},
                                               {"resume", QString()},
                                               {"photos", "https://img.test/m3.jpg"}}));
        QCOMPARE(model.index(8, 0).data(MeSectionsModel::HasTypeRole), QVariant(false));
        QCOMPARE(model.index(3, 0).data(MeSectionsModel::NameRole), QVariant(QStringLiteral("\ue2a2")));
        RowSignals rows(model);

        sections[1].list.removeFirst();
        model.setSections(sections);
        QCOMPARE(rows.removed(), QStringList{"4-4"});
        QCOMPARE(rows.inserted(), QStringList());
        QCOMPARE(rows.changed(), QStringList{"4-5"});
        QCOMPARE(rows.resets(), 0);
        QCOMPARE(column(model, MeSectionsModel::AlbumIdRole), QStringLiteral(",50001,1010,,1011,1012,,2"));
        QCOMPARE(column(model, MeSectionsModel::AlbumIndexRole), QStringLiteral("0,0,1,0,0,1,0,0"));
    }

    // The tiles' lists: every role of a row, absent members as "".
    void tileRoles() {
        const QList<MeAlbumBo> sections =
            decoded<MeAlbumBo>(fixture(QStringLiteral("me_albums.json"))["list"].toArray());
        AlbumListModel albums;
        QAbstractItemModelTester albumTester(&albums, QAbstractItemModelTester::FailureReportingMode::QtTest);
        albums.setRows(sections.at(1).list);
        QCOMPARE(rowOf(albums, 1), (QVariantMap{{"albumId", "1011"},
                                                {"name", QString()},
                                                {"resume", QString()},
                                                {"photos", "https://img.test/m3.jpg"}}));
        QCOMPARE(column(albums, AlbumListModel::NameRole), QStringLiteral("\ue2b2,,\ue2b4"));

        SingerListModel singers;
        QAbstractItemModelTester singerTester(&singers,
                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        singers.setRows(SearchBo::fromJson(fixture(QStringLiteral("search.json"))).singer);
        QCOMPARE(rowOf(singers, 1), (QVariantMap{{"singerId", "102"},
                                                 {"name", QStringLiteral("\ue2c3")},
                                                 {"resume", QString()},
                                                 {"hasResume", false},
                                                 {"photos", "https://img.test/s2.jpg"}}));
        // An empty resume is still a resume.
        QCOMPARE(singers.index(2, 0).data(SingerListModel::HasResumeRole), QVariant(true));

        VipRecordListModel records;
        QAbstractItemModelTester recordTester(&records,
                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        records.setRows(
            decoded<VipRecordBo>(QJsonArray{QJsonObject{{"id", "71"}, {"name", "x"}, {"now", 1}},
                                            QJsonObject{{"id", "72"}, {"name", "y"}, {"now", 2}}}));
        QCOMPARE(rowOf(records, 0), (QVariantMap{{"recordId", "71"}, {"name", "x"}, {"now", true}}));
        QCOMPARE(records.index(1, 0).data(VipRecordListModel::NowRole), QVariant(false));
    }
};

QTEST_GUILESS_MAIN(TestListModels)
#include "tst_list_models.moc"
