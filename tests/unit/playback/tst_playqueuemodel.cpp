#include "RegistryTestMain.h"
#include "playback/PlayQueueModel.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

namespace {

PlayQueueModel::SongList queueOf(const QString& ids) {
    QList<SongBo> songs;
    for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        SongBo song;
        song.id = id;
        song.name = QStringLiteral("name-") + id;
        song.sn = QStringLiteral("singer-") + id;
        songs.append(song);
    }
    return std::make_shared<const QList<SongBo>>(songs);
}

QString idsOf(const QAbstractItemModel& model) {
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.index(row, 0).data(PlayQueueModel::SongIdRole).toString();
    return ids.join(QLatin1Char(','));
}

} // namespace

class TestPlayQueueModel : public QObject {
    Q_OBJECT

private slots:
    void rolesForTheQueuePanel() {
        PlayQueueModel model;
        QList<SongBo> songs = *queueOf(QStringLiteral("1,2"));
        songs[1].photos = QStringLiteral("https://img.test/2.png");
        songs[1].vip = true;
        songs[1].ids = QJsonValue(102);
        model.setSongs(std::make_shared<const QList<SongBo>>(songs));
        model.setCurrentId(QStringLiteral("2"));
        const QHash<int, QByteArray> names = model.roleNames();
        QVariantMap row;
        for (auto it = names.begin(); it != names.end(); ++it)
            row.insert(QString::fromLatin1(it.value()), model.index(1, 0).data(it.key()));
        QCOMPARE(row, (QVariantMap{{"songId", "2"},
                                   {"ids", "102"},
                                   {"name", "name-2"},
                                   {"singer", "singer-2"},
                                   {"cover", "https://img.test/2.png"},
                                   {"vip", true},
                                   {"isCurrent", true}}));
        QCOMPARE(model.index(0, 0).data(PlayQueueModel::IsCurrentRole), QVariant(false));
        QCOMPARE(model.index(0, 0).data(PlayQueueModel::CoverRole), QVariant(QString()));
        QCOMPARE(model.currentIndex(), 1);
    }

    // The queue panel binds delegates to the roles by name.
    void delegatesSeeTheRoles() {
        PlayQueueModel model;
        model.setSongs(queueOf(QStringLiteral("1,2")));
        model.setCurrentId(QStringLiteral("2"));
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import QtQml.Models
            Instantiator {
                required property var queue
                model: queue
                delegate: QtObject {
                    required property string songId
                    required property string name
                    required property string singer
                    required property string cover
                    required property bool isCurrent
                    readonly property string shown: songId + "/" + name + "/" + singer + "/" + isCurrent
                }
            })",
                          QUrl());
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{"queue", QVariant::fromValue<QObject*>(&model)}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("count").toInt(), 2);
        auto shown = [&](int row) {
            QObject* delegate = nullptr;
            QMetaObject::invokeMethod(root.get(), "objectAt", Q_RETURN_ARG(QObject*, delegate),
                                      Q_ARG(int, row));
            return delegate ? delegate->property("shown").toString() : QString();
        };
        QCOMPARE(shown(0), QStringLiteral("1/name-1/singer-1/false"));
        QCOMPARE(shown(1), QStringLiteral("2/name-2/singer-2/true"));
        model.setCurrentId(QStringLiteral("1"));
        QCOMPARE(shown(0), QStringLiteral("1/name-1/singer-1/true"));
        QCOMPARE(shown(1), QStringLiteral("2/name-2/singer-2/false"));
    }

    // A new queue touches only the rows that changed, so a view keeps its place.
    void changesBecomeRowChanges_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("removed"); // first,last or empty
        QTest::addColumn<QString>("inserted");
        QTest::newRow("same songs, new list") << "1,2,3"
                                              << "1,2,3"
                                              << ""
                                              << "";
        QTest::newRow("insert after current") << "1,2,3"
                                              << "1,2,5,3"
                                              << ""
                                              << "2,2";
        QTest::newRow("append") << "1,2"
                                << "1,2,3"
                                << ""
                                << "2,2";
        QTest::newRow("delete") << "1,2,3"
                                << "1,3"
                                << "1,1"
                                << "";
        QTest::newRow("move to after current") << "1,2,3,4"
                                               << "1,4,2,3"
                                               << "1,3"
                                               << "1,3";
        QTest::newRow("first queue") << ""
                                     << "1,2"
                                     << ""
                                     << "0,1";
        QTest::newRow("all new") << "1,2"
                                 << "3"
                                 << "0,1"
                                 << "0,0";
        QTest::newRow("emptied") << "1,2"
                                 << ""
                                 << "0,1"
                                 << "";
        QTest::newRow("repeated id") << "1,1"
                                     << "1,1,1"
                                     << ""
                                     << "2,2";
    }
    void changesBecomeRowChanges() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, removed);
        QFETCH(QString, inserted);
        PlayQueueModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSongs(queueOf(before));
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &PlayQueueModel::countChanged);
        model.setSongs(queueOf(after));
        QCOMPARE(idsOf(model), after);
        auto range = [](const QSignalSpy& spy) {
            return spy.isEmpty() ? QString()
                                 : spy.first().at(1).toString() + "," + spy.first().at(2).toString();
        };
        QCOMPARE(range(removes), removed);
        QCOMPARE(range(inserts), inserted);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(counts.count(),
                 before.count(',') == after.count(',') && before.isEmpty() == after.isEmpty() ? 0 : 1);
    }

    void changedDetailsOfKeptRows() {
        PlayQueueModel model;
        model.setSongs(queueOf(QStringLiteral("1,2,3")));
        QList<SongBo> withPicture = *queueOf(QStringLiteral("1,2,3"));
        withPicture[2].photos = QStringLiteral("https://img.test/3.png");
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setSongs(std::make_shared<const QList<SongBo>>(withPicture));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QCOMPARE(model.index(2, 0).data(PlayQueueModel::CoverRole).toString(),
                 QStringLiteral("https://img.test/3.png"));
    }

    void currentFlagMoves() {
        PlayQueueModel model;
        model.setSongs(queueOf(QStringLiteral("1,2,3")));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy current(&model, &PlayQueueModel::currentIndexChanged);
        model.setCurrentId(QStringLiteral("1"));
        model.setCurrentId(QStringLiteral("3"));
        QCOMPARE(current.count(), 2);
        QCOMPARE(changed.count(), 3); // row 0 on, row 0 off, row 2 on
        for (const QList<QVariant>& signal : std::as_const(changed))
            QCOMPARE(signal.at(2).value<QList<int>>(), QList<int>{PlayQueueModel::IsCurrentRole});
        model.setCurrentId(QStringLiteral("9")); // not queued: no row carries the flag
        QCOMPARE(model.currentIndex(), -1);
        for (int row = 0; row < 3; ++row)
            QVERIFY(!model.index(row, 0).data(PlayQueueModel::IsCurrentRole).toBool());
        // The flag follows the song when the queue changes around it.
        model.setCurrentId(QStringLiteral("3"));
        model.setSongs(queueOf(QStringLiteral("3,1")));
        QCOMPARE(model.currentIndex(), 0);
    }

    void findById_data() {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("index");
        QTest::newRow("middle") << "1,2,3"
                                << "2" << 1;
        QTest::newRow("first of two") << "4,2,4"
                                      << "4" << 0;
        QTest::newRow("absent") << "1,2"
                                << "3" << -1;
        QTest::newRow("empty id") << "1,2"
                                  << "" << -1;
        QTest::newRow("empty queue") << ""
                                     << "1" << -1;
    }
    void findById() {
        QFETCH(QString, queue);
        QFETCH(QString, id);
        QFETCH(int, index);
        PlayQueueModel model;
        model.setSongs(queueOf(queue));
        QCOMPARE(model.indexOf(id), qsizetype(index));
        QCOMPARE(model.find(id) ? model.find(id)->id : QString(), index < 0 ? QString() : id);
    }
};

TAVELO_TEST_GUILESS_MAIN(TestPlayQueueModel)
#include "tst_playqueuemodel.moc"
