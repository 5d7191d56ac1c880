// The keychain takes as long as it takes (a locked keyring asks the user for its password): the
// store opens at once with the session of the settings file, requests wait a bounded time for
// the stored token, a late answer still counts, a sign-in is kept when its write is answered
// late, and the user hears once when a sign-in cannot be kept.
#include "AccountTestSupport.h"
#include "BorrowedDoors.h"
#include "RegistryTestMain.h"
#include "ScriptedTokenVault.h"
#include "SessionTestRun.h"

#include "account/SharedStore.h"
#include "account/UserUtil.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

class ToastDoors final : public UiDoors {
public:
    QStringList toasts;
    QCoro::Task<QVariant> dialog(QString, MongolDialogOptions) override { co_return QVariant(); }
    void closeDialog(QVariant) override {}
    void toast(QString message) override { toasts << message; }
    QCoro::Task<> login() override { co_return; }
};

// Runs `task` on its own and tells whether it has finished.
template <class T> std::shared_ptr<bool> track(QCoro::Task<T> task) {
    auto done = std::make_shared<bool>(false);
    [](QCoro::Task<T> task, std::shared_ptr<bool> done) -> QCoro::Task<> {
        co_await std::move(task);
        *done = true;
    }(std::move(task), done);
    return done;
}

} // namespace

class TestKeychainWaits : public QObject {
    Q_OBJECT

    ToastDoors _doors;
    ScriptedTokenVault* _vault = nullptr;
    QString _file; // the settings file

    // A fresh run: its own store over the scripted keychain, and the session, made once the
    // store is open as the root makes it. Requests wait 50 ms for the stored token.
    void startRun(ScriptedTokenVault::Mode mode, std::optional<QString> stored) {
        auto vault = std::make_unique<ScriptedTokenVault>();
        _vault = vault.get();
        _vault->mode = mode;
        _vault->stored = std::move(stored);
        auto& registry = kit::ServiceRegistry::current();
        registry.put(std::make_unique<SharedStore>(std::move(vault), 50ms));
        BorrowedDoors::put(_doors);
        SharedUtil::openNow();
        registry.put(std::make_unique<UserUtil>(*testsupport::navigator()));
    }

    // What the last run left in the settings file.
    void leaveSession(const QString& userId) {
        QSettings file(_file, QSettings::IniFormat);
        file.clear();
        file.setValue(sharedKeyName(SharedKey::userId), userId);
        file.setValue(sharedKeyName(SharedKey::cover), QStringLiteral("c.png"));
        file.sync();
    }

private slots:
    void initTestCase() { useApplicationNames(); }

    void init() {
        testsupport::resetRegistry();
        _doors.toasts.clear();
        // Only to find the file's name; the run's own store comes in startRun.
        kit::ServiceRegistry::current().put(
            std::make_unique<SharedStore>(std::make_unique<ScriptedTokenVault>()));
        _file = SharedUtil::fileName();
        testsupport::resetRegistry();
        QFile::remove(_file);
    }

    void cleanup() { testsupport::resetRegistry(); }

    // The window does not wait: the stored session shows at once, and what the keychain answers
    // when the user has typed the keyring's password decides whether it stays.
    void storedSessionShowsAtOnceAndFollowsTheAnswer_data() {
        QTest::addColumn<bool>("tokenStored");
        QTest::addColumn<bool>("keyringRefuses");
        QTest::addColumn<QString>("userAfter");
        QTest::addColumn<QString>("tokenAfter");
        QTest::newRow("the token is there") << true << false << "u1"
                                            << "t1";
        QTest::newRow("no token: the session goes") << false << false << ""
                                                    << "";
        QTest::newRow("no keychain: the session goes") << true << true << ""
                                                       << "";
    }
    void storedSessionShowsAtOnceAndFollowsTheAnswer() {
        QFETCH(bool, tokenStored);
        QFETCH(bool, keyringRefuses);
        QFETCH(QString, userAfter);
        QFETCH(QString, tokenAfter);
        leaveSession(QStringLiteral("u1"));
        startRun(ScriptedTokenVault::Mode::holds,
                 tokenStored ? std::optional<QString>(QStringLiteral("t1")) : std::nullopt);
        QVERIFY(SharedUtil::isOpen());
        QCOMPARE(testsupport::session()->userId(), QStringLiteral("u1"));
        const std::shared_ptr<bool> requestGoes = track(SharedUtil::waitForToken());
        QCoreApplication::processEvents();
        QVERIFY(!*requestGoes);

        QSignalSpy users(testsupport::session(), &UserUtil::userIdChanged);
        _vault->release(keyringRefuses);
        QTRY_VERIFY(*requestGoes);
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), tokenAfter);
        QCOMPARE(testsupport::session()->userId(), userAfter);
        QCOMPARE(users.count(), userAfter.isEmpty() ? 1 : 0);
        QCOMPARE(settingsFileBytes().contains("u1"), !userAfter.isEmpty());
        QCOMPARE(SharedUtil::tokenPersists(), !keyringRefuses);
        // Nobody signed in during this run: there is nothing to tell.
        QCOMPARE(_doors.toasts, QStringList());
    }

    // A request does not wait for the prompt for ever; the answer that comes after it still
    // brings the session's token for the next one.
    void aRequestGoesAfterItsWaitAndTheLateAnswerStillCounts() {
        leaveSession(QStringLiteral("u1"));
        startRun(ScriptedTokenVault::Mode::holds, QStringLiteral("t1"));
        const std::shared_ptr<bool> requestGoes = track(SharedUtil::waitForToken());
        QTRY_VERIFY_WITH_TIMEOUT(*requestGoes, 2000);
        QVERIFY(!SharedUtil::getStringNullable(SharedKey::token));
        QCOMPARE(_vault->heldCount(), 1);

        _vault->release();
        QTRY_COMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("t1"));
        QCOMPARE(testsupport::session()->userId(), QStringLiteral("u1"));
        // Settled: the next request does not wait at all.
        QVERIFY(*track(SharedUtil::waitForToken()));
    }

    // What the user does while the keyring's prompt is open has the last word over what the last
    // run left.
    void aSignInOrOutDuringTheReadWins_data() {
        QTest::addColumn<bool>("signIn");
        QTest::newRow("signed in anew") << true;
        QTest::newRow("signed out") << false;
    }
    void aSignInOrOutDuringTheReadWins() {
        QFETCH(bool, signIn);
        leaveSession(QStringLiteral("u1"));
        startRun(ScriptedTokenVault::Mode::holds, QStringLiteral("old"));
        if (signIn)
            UserUtil::login(QStringLiteral("u2"), QStringLiteral("c2.png"), QStringLiteral("new"));
        else
            UserUtil::logoutMute();
        // The keyring answers the read, then what was queued behind it.
        _vault->release();
        QCoro::waitFor(SharedUtil::flushKeychain());
        QCOMPARE(_vault->asked, (QStringList{QStringLiteral("read"), signIn ? QStringLiteral("write new")
                                                                            : QStringLiteral("erase")}));
        QCOMPARE(SharedUtil::getStringNullable(SharedKey::token),
                 signIn ? std::optional<QString>(QStringLiteral("new")) : std::nullopt);
        QCOMPARE(_vault->stored, signIn ? std::optional<QString>(QStringLiteral("new")) : std::nullopt);
        QCOMPARE(testsupport::session()->userId(), signIn ? QStringLiteral("u2") : QString());
        QCOMPARE(settingsFileBytes().contains("u2"), signIn);
        QCOMPARE(_doors.toasts, QStringList());
    }

    // The sign-in succeeds in the window at once; its token is kept whenever the keyring takes
    // it, however long its prompt stays open.
    void aSignInWhoseKeyringAnswersLateIsKept() {
        startRun(ScriptedTokenVault::Mode::answers, std::nullopt);
        QCoro::waitFor(SharedUtil::tokenSettled());
        _vault->mode = ScriptedTokenVault::Mode::holds;
        UserUtil::login(QStringLiteral("u3"), QStringLiteral("c3.png"), QStringLiteral("t3"));
        QVERIFY(UserUtil::isLogin());
        QCOMPARE(SharedUtil::getString(SharedKey::token, QString()), QStringLiteral("t3"));
        // Much later, as far as the store can tell: nothing in it counts the time.
        QTest::qWait(100);
        QCOMPARE(_vault->heldCount(), 1);
        _vault->release();
        QCoro::waitFor(SharedUtil::flushKeychain());
        QCOMPARE(_vault->stored, std::optional<QString>(QStringLiteral("t3")));
        QVERIFY(SharedUtil::tokenPersists());
        QVERIFY(settingsFileBytes().contains("u3"));
        QCOMPARE(_doors.toasts, QStringList());
    }

    // A sign-in that cannot outlast the run is said once, and the session stays for the run.
    void theUserHearsOnceThatASignInIsNotKept_data() {
        QTest::addColumn<bool>("keychainThere");
        QTest::newRow("the keyring refuses the token") << true;
        QTest::newRow("no keychain at all") << false;
    }
    void theUserHearsOnceThatASignInIsNotKept() {
        QFETCH(bool, keychainThere);
        startRun(keychainThere ? ScriptedTokenVault::Mode::answers : ScriptedTokenVault::Mode::fails,
                 std::nullopt);
        QCoro::waitFor(SharedUtil::tokenSettled());
        QCOMPARE(SharedUtil::tokenPersists(), keychainThere);
        _vault->mode = ScriptedTokenVault::Mode::fails;
        for (const char* user : {"u4", "u5"}) {
            UserUtil::login(QString::fromLatin1(user), QStringLiteral("c.png"), QStringLiteral("t"));
            QCoro::waitFor(SharedUtil::flushKeychain());
        }
        QCOMPARE(_doors.toasts.size(), 1);
        QVERIFY(!_doors.toasts.first().isEmpty());
        QCOMPARE(testsupport::session()->userId(), QStringLiteral("u5"));
        QVERIFY(!settingsFileBytes().contains("u4"));
        QVERIFY(!settingsFileBytes().contains("u5"));
    }
};

TAVELO_TEST_GUILESS_MAIN(TestKeychainWaits)
#include "tst_keychain_waits.moc"
