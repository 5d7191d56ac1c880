// Where a home-page link leads: pages in a fixed order, the player's requests, the browser.

#include "ApiTestSupport.h"
#include "FakeUiDoors.h"
#include "RecordingPlayer.h"
#include "RecordingUrlOpener.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "api/bo/JumpBo.h"
#include "base/UrlUtil.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "screens/JumpNavigation.h"
#include "shell/TaveloPage.h"

#include <QJsonDocument>
#include <QtTest>

class JumpBoTest : public QObject {
    Q_OBJECT

public:
    // The signed-in session, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSession(registry); }

private slots:
    void initTestCase();
    void init();
    void jump_data();
    void jump();

private:
    std::unique_ptr<RecordingPlayer> _player;
    RecordingUrlOpener* _browser = nullptr;
    std::unique_ptr<FakeUiDoors> _doors;
};

void JumpBoTest::initTestCase() {
    resetSession();
}

void JumpBoTest::init() {
    resetSession();
    testsupport::navigator()->reset();
    // Routes without views: the navigator keeps its stack all the same.
    std::vector<kit::RoutePage> pages;
    for (const TaveloPage& page : TaveloPage::values())
        pages.push_back(kit::RoutePage{page.path(), QUrl(), nullptr, nullptr, true});
    testsupport::navigator()->setPages(std::move(pages));
    _player = std::make_unique<RecordingPlayer>();
    _browser = RecordingUrlOpener::put(kit::ServiceRegistry::current());
    _doors = std::make_unique<FakeUiDoors>();
}

void JumpBoTest::jump_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("pages"); // navigation stack afterwards, bottom first
    QTest::addColumn<QStringList>("played");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("signsInAs"); // in the sign-in dialog, when it opens
    QTest::addColumn<QStringList>("doors"); // what the user was shown

    const auto row = [](const char* name, const char* json, const char* user, QStringList pages,
                        QStringList played, QStringList opened, const char* signsInAs = "",
                        QStringList doors = {}) {
        QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(user) << pages << played << opened
                            << QString::fromLatin1(signsInAs) << doors;
    };
    row("new songs", R"({"newsong":"1"})", "", {"/new/song"}, {}, {});
    row("members", R"({"vip":"1"})", "", {"/vip"}, {}, {});
    row("singer list", R"({"singer":"1"})", "", {"/singers"}, {}, {});
    row("singer", R"({"singerid":"5"})", "", {"/singer?id=5"}, {}, {});
    row("album group", R"({"groupid":"g 1"})", "", {"/albums?id=g%201"}, {}, {});
    row("album", R"({"albumid":"a"})", "", {"/album?id=a"}, {}, {});
    row("singer then album on top", R"({"albumid":"a","singerid":"5"})", "", {"/singer?id=5", "/album?id=a"},
        {}, {});
    row("every field in order",
        R"({"url":"https://u.example/p","weburl":"https://w.example/","songIds":"1,2","songid":"x","albumid":"a","singerid":"s","groupid":"g","vip":"1","singer":"1","newsong":"1"})",
        "u1", {"/new/song", "/vip", "/singers", "/singer?id=s", "/albums?id=g", "/album?id=a"}, {"x"},
        {"https://w.example/", "https://u.example/p?userid=u1"});
    row("empty texts do nothing",
        R"({"newsong":"","vip":"","singer":"","singerid":"","groupid":"","albumid":"","songid":"","weburl":"","url":""})",
        "u1", {}, {}, {});
    row("song ids alone lead nowhere", R"({"songIds":"1,2"})", "", {}, {}, {});
    row("song", R"({"songid":"s9"})", "", {}, {"s9"}, {});
    row("web address", R"({"weburl":"http://w.example/a?b=1"})", "", {}, {}, {"http://w.example/a?b=1"});
    row("web address without http", R"({"weburl":"www.w.example"})", "", {}, {}, {});
    row("file address naming http", R"({"weburl":"file:///etc/passwd?http"})", "", {}, {}, {});
    row("other scheme naming http", "{\"weburl\":\"javascript:alert(1)//http\"}", "", {}, {}, {});
    row("ftp address naming http", R"({"weburl":"ftp://w.example/http"})", "", {}, {}, {});
    row("user page signed out: the sign-in dialog, then nothing", R"({"url":"https://u.example/p"})", "", {},
        {}, {}, "", {"login"});
    row("user page signed out: signed in within the dialog", R"({"url":"https://u.example/p"})", "", {}, {},
        {"https://u.example/p?userid=u2"}, "u2", {"login"});
    row("user page signed in", R"({"url":"https://u.example/p"})", "u1", {}, {},
        {"https://u.example/p?userid=u1"});
    row("user id is encoded", R"({"url":"https://u.example/p"})", "a b&c=d#e", {}, {},
        {"https://u.example/p?userid=a%20b%26c%3Dd%23e"});
    row("user page of another scheme", R"({"url":"file:///tmp/http"})", "u1", {}, {}, {});
    row("user page of another scheme, signed out: no sign-in asked", R"({"url":"file:///tmp/http"})", "", {},
        {}, {});
}

void JumpBoTest::jump() {
    QFETCH(QByteArray, json);
    QFETCH(QString, user);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, played);
    QFETCH(QStringList, opened);
    QFETCH(QString, signsInAs);
    QFETCH(QStringList, doors);
    if (!user.isEmpty())
        UserUtil::login(user, QString(), QStringLiteral("t"));
    if (!signsInAs.isEmpty())
        _doors->onLogin = [signsInAs] { UserUtil::login(signsInAs, QString(), QStringLiteral("t")); };

    const JumpBo link = JumpBo::fromJson(QJsonDocument::fromJson(json).object());
    JumpNavigation(_player->service(), *testsupport::session()).jump(link);

    QCOMPARE(testsupport::navigator()->names(), pages);
    QCOMPARE(_player->played(), played);
    QStringList browsed;
    for (const QUrl& url : std::as_const(_browser->opened))
        browsed.append(url.toString(QUrl::FullyEncoded));
    QCOMPARE(browsed, opened);
    QCOMPARE(_doors->events, doors);
}

TAVELO_TEST_GUILESS_MAIN(JumpBoTest)
#include "tst_jump.moc"
