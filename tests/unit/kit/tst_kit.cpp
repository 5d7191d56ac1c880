// The service registry and the navigator, without a window.
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"

#include <QSignalSpy>
#include <QTest>

#include <qcorotask.h>

namespace {

// Records its closing in a shared log so tests can see order and timing.
class FakeController : public kit::Closable {
public:
    FakeController(QString name, QStringList* log)
        : name(std::move(name))
        , log(log) {}
    void onClose() override { log->append(QStringLiteral("close ") + name); }
    QString name;
    QStringList* log;
};

class FakeService {
public:
    static int made;
    FakeService() { ++made; }
};
int FakeService::made = 0;

} // namespace

class TestKit : public QObject {
    Q_OBJECT

private:
    QStringList _log;

    void installRoutes() {
        auto* navigator = kit::Navigator::instance();
        std::vector<kit::RoutePage> pages;
        kit::RoutePage home;
        home.path = QStringLiteral("/tab/home");
        pages.push_back(home);
        // A one-item page: its controller lives under the route's "id" parameter.
        kit::RoutePage singer;
        singer.path = QStringLiteral("/singer");
        singer.binding = [this](const kit::RouteParameters& parameters) {
            const QString id = parameters.value(QStringLiteral("id"));
            kit::ServiceRegistry::instance().put(std::make_unique<FakeController>(id, &_log), id);
        };
        pages.push_back(singer);
        navigator->setPages(std::move(pages));
    }

private slots:
    void init() {
        kit::Navigator::instance()->reset();
        kit::ServiceRegistry::instance().reset();
        _log.clear();
        installRoutes();
    }

    void lazyEntriesAreMadeOnFirstLookupOnly() {
        auto& registry = kit::ServiceRegistry::instance();
        FakeService::made = 0;
        registry.lazyPut<FakeService>([] { return std::make_unique<FakeService>(); }, {}, true);
        QCOMPARE(FakeService::made, 0);
        FakeService* first = registry.find<FakeService>();
        QVERIFY(first);
        QCOMPARE(registry.find<FakeService>(), first);
        QCOMPARE(FakeService::made, 1);
        QVERIFY(!registry.find<FakeController>(QStringLiteral("nobody")));
    }

    void twoControllersLiveUnderTwoTags() {
        auto* navigator = kit::Navigator::instance();
        QVERIFY(navigator->push(QStringLiteral("/singer?id=7")));
        QVERIFY(navigator->push(QStringLiteral("/singer"), {{QStringLiteral("id"), QStringLiteral("9")}}));
        auto& registry = kit::ServiceRegistry::instance();
        FakeController* seven = registry.find<FakeController>(QStringLiteral("7"));
        FakeController* nine = registry.find<FakeController>(QStringLiteral("9"));
        QVERIFY(seven && nine && seven != nine);
        QCOMPARE(seven->name, QStringLiteral("7"));
        QCOMPARE(navigator->names(),
                 QStringList({QStringLiteral("/singer?id=7"), QStringLiteral("/singer?id=9")}));
    }

    void controllersCloseWithTheirRouteOnly() {
        auto* navigator = kit::Navigator::instance();
        auto& registry = kit::ServiceRegistry::instance();
        // A permanent service registered outside any route survives every pop.
        registry.put(std::make_unique<FakeController>(QStringLiteral("service"), &_log),
                     QStringLiteral("svc"), true);
        navigator->push(QStringLiteral("/tab/home"));
        navigator->push(QStringLiteral("/singer?id=1"));
        navigator->push(QStringLiteral("/singer?id=2"));
        QVERIFY(navigator->back());
        QCOMPARE(_log, QStringList{QStringLiteral("close 2")});
        QVERIFY(!registry.find<FakeController>(QStringLiteral("2")));
        QVERIFY(registry.find<FakeController>(QStringLiteral("1")));

        navigator->offAll(QStringLiteral("/tab/home"));
        QCOMPARE(_log, QStringList({QStringLiteral("close 2"), QStringLiteral("close 1")}));
        QVERIFY(registry.find<FakeController>(QStringLiteral("svc")));
        QCOMPARE(navigator->depth(), 1);
        // After offAll there is nothing to go back to.
        QVERIFY(!navigator->back());
    }

    void unknownRoutesOpenNothing() {
        auto* navigator = kit::Navigator::instance();
        QSignalSpy failed(navigator, &kit::Navigator::routeFailed);
        QVERIFY(!navigator->push(QStringLiteral("/nowhere")));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(navigator->depth(), 0);
    }

    void routeNamesRoundTrip_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("id");
        QTest::newRow("plain") << "/singer"
                               << "42";
        QTest::newRow("reserved characters") << "/album"
                                             << "a&b=c?d e";
        QTest::newRow("non-Latin") << "/album" << QString::fromUtf16(u"\uE2E4\uE26C");
    }

    void routeNamesRoundTrip() {
        QFETCH(QString, path);
        QFETCH(QString, id);
        const QString name = kit::Navigator::routeName(path, {{QStringLiteral("id"), id}});
        const auto [parsedPath, parameters] = kit::Navigator::parseName(name);
        QCOMPARE(parsedPath, path);
        QCOMPARE(parameters.value(QStringLiteral("id")), id);
    }

    void dialogsCompleteWithTheirValue_data() {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("tapBarrier");
        QTest::addColumn<QVariant>("closeWith");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("closed with true") << true << false << QVariant(true) << QVariant(true);
        QTest::newRow("barrier dismisses") << true << true << QVariant() << QVariant();
        QTest::newRow("barrier ignored when not dismissible")
            << false << true << QVariant(false) << QVariant(false);
    }

    void dialogsCompleteWithTheirValue() {
        QFETCH(bool, dismissible);
        QFETCH(bool, tapBarrier);
        QFETCH(QVariant, closeWith);
        QFETCH(QVariant, expected);
        auto* navigator = kit::Navigator::instance();
        navigator->push(QStringLiteral("/tab/home"));
        auto task = navigator->dialog(QUrl(), {}, dismissible);
        QCOMPARE(navigator->dialogCount(), 1);
        if (tapBarrier)
            navigator->barrierTapped();
        if (navigator->dialogCount() == 1)
            navigator->closeDialog(closeWith);
        QCOMPARE(navigator->dialogCount(), 0);
        const QVariant result = QCoro::waitFor(std::move(task));
        QCOMPARE(result, expected);
        // Closing a dialog never pops the page below it.
        QCOMPARE(navigator->depth(), 1);
    }
};

QTEST_GUILESS_MAIN(TestKit)
#include "tst_kit.moc"
