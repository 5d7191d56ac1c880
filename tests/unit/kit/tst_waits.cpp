// Waits that their owner can cut short: a coroutine waiting in one is resumed when the wait is
// over or, at once and without an event loop, when the owner closes; its frame is freed then.
#include "kit/Waits.h"

#include <QElapsedTimer>
#include <QTest>

#include <qcorotask.h>

#include <memory>
#include <optional>

using namespace std::chrono_literals;
using Outcome = kit::Waits::Outcome;

namespace {

enum class Kind { sleep, signal };

// What one waiting coroutine saw. `frame` is held by the coroutine's frame only, so its use
// count tells whether the frame is still alive.
struct Waiter {
    std::optional<Outcome> outcome;
    std::weak_ptr<int> frame;
    int rounds = 0;
};

// Waits once. The Task is dropped: the frame lives on its own until the coroutine ends.
QCoro::Task<> waitOnce(kit::Waits& waits, Kind kind, std::chrono::milliseconds pause, QObject* sender,
                       Waiter* waiter) {
    auto frame = std::make_shared<int>(0);
    waiter->frame = frame;
    if (kind == Kind::sleep)
        waiter->outcome = co_await waits.sleep(pause);
    else
        waiter->outcome = co_await waits.until(sender, &QObject::objectNameChanged);
}

// A loop like a periodic check: a round after each pause, until its owner closes.
QCoro::Task<> checkLoop(kit::Waits& waits, Waiter* waiter) {
    auto frame = std::make_shared<int>(0);
    waiter->frame = frame;
    while (co_await waits.sleep(5ms) == Outcome::done)
        ++waiter->rounds;
    // Closed: a further wait does not suspend.
    waiter->outcome = co_await waits.sleep(1h);
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestWaits : public QObject {
    Q_OBJECT

private slots:
    void closeResumesEveryWaiterAtOnce_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("destroyOwner");
        QTest::newRow("sleeps, close()") << Kind::sleep << false;
        QTest::newRow("signals, close()") << Kind::signal << false;
        QTest::newRow("sleeps, owner destroyed") << Kind::sleep << true;
        QTest::newRow("signals, owner destroyed") << Kind::signal << true;
    }
    void closeResumesEveryWaiterAtOnce() {
        QFETCH(Kind, kind);
        QFETCH(bool, destroyOwner);
        auto waits = std::make_unique<kit::Waits>();
        QObject sender;
        Waiter waiters[3];
        for (Waiter& waiter : waiters)
            waitOnce(*waits, kind, 1h, &sender, &waiter);
        QCOMPARE(waits->waiting(), 3);
        for (const Waiter& waiter : waiters) {
            QVERIFY(!waiter.outcome);
            QVERIFY(!waiter.frame.expired());
        }

        // No event loop runs between here and the checks.
        if (destroyOwner)
            waits.reset();
        else
            waits->close();
        for (const Waiter& waiter : waiters) {
            QVERIFY(waiter.outcome == Outcome::closed);
            QVERIFY(waiter.frame.expired());
        }
        if (waits)
            QCOMPARE(waits->waiting(), 0);
        // Nothing left to fire later.
        sender.setObjectName(QStringLiteral("late"));
        QTest::qWait(20);
        for (const Waiter& waiter : waiters)
            QVERIFY(waiter.outcome == Outcome::closed);
    }

    void waitsEndOnTheirOwn_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("how"); // sleep: the pause in ms; signal: 0 emits, 1 destroys the sender
        QTest::newRow("sleep of 0 ms") << Kind::sleep << 0;
        QTest::newRow("sleep of 30 ms") << Kind::sleep << 30;
        QTest::newRow("the signal") << Kind::signal << 0;
        QTest::newRow("the sender destroyed") << Kind::signal << 1;
    }
    void waitsEndOnTheirOwn() {
        QFETCH(Kind, kind);
        QFETCH(int, how);
        kit::Waits waits;
        auto sender = std::make_unique<QObject>();
        Waiter waiter;
        QElapsedTimer clock;
        clock.start();
        waitOnce(waits, kind, std::chrono::milliseconds(how), sender.get(), &waiter);
        QCOMPARE(waits.waiting(), 1);
        if (kind == Kind::signal && how == 0)
            sender->setObjectName(QStringLiteral("now"));
        else if (kind == Kind::signal)
            sender.reset();
        // Resumed from the event loop, never inside the emission.
        QVERIFY(!waiter.outcome);
        QTRY_VERIFY(waiter.outcome == Outcome::done);
        QVERIFY(waiter.frame.expired());
        QCOMPARE(waits.waiting(), 0);
        if (kind == Kind::sleep)
            QVERIFY(clock.elapsed() >= how);
    }

    void aLoopEndsWithItsOwner() {
        kit::Waits waits;
        Waiter waiter;
        checkLoop(waits, &waiter);
        QTRY_VERIFY(waiter.rounds >= 3);
        QCOMPARE(waits.waiting(), 1);
        waits.close();
        QVERIFY(waiter.outcome == Outcome::closed);
        QVERIFY(waiter.frame.expired());
        QVERIFY(waits.isClosed());
    }

    void afterCloseNothingSuspends() {
        kit::Waits waits;
        waits.close();
        QObject sender;
        for (Kind kind : {Kind::sleep, Kind::signal}) {
            Waiter waiter;
            waitOnce(waits, kind, 1h, &sender, &waiter);
            QVERIFY(waiter.outcome == Outcome::closed);
            QVERIFY(waiter.frame.expired());
        }
        QCOMPARE(waits.waiting(), 0);
    }
};

QTEST_GUILESS_MAIN(TestWaits)
#include "tst_waits.moc"
