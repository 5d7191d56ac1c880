// The shell's behaviour, window-less: what the views would show is checked on the C++ side.
#include "BorrowedDoors.h"
#include "RecordingUrlOpener.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "base/HostConfig.h"
#include "base/Strings.h"
#include "base/UiDoors.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "shell/BaseController.h"
#include "shell/CorvaneImage.h"
#include "shell/DrawnUiDoors.h"
#include "shell/FrameUtil.h"
#include "shell/ImageCache.h"
#include "shell/MongolDialogController.h"
#include "shell/MouseWheelHorizontalDispatcher.h"
#include "shell/PrivacyConsent.h"
#include "shell/TaveloPage.h"
#include "shell/ToastHost.h"
#include "shell/WheelGesture.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtEndian>

#include <qcorotask.h>

#include <optional>

using Position = MouseWheelHorizontalDispatcher::ScrollPosition;
Q_DECLARE_METATYPE(std::optional<Position>)

namespace {

// Counts its reloads; a page controller as the pages have them.
class CountingController : public BaseController {
public:
    int reloads = 0;
    void onReload() override { ++reloads; }
};

// Stands in for the drawn doors where a test only needs to see that the sign-in was asked for.
class RecordingDoors : public UiDoors {
public:
    int logins = 0;
    std::function<void()> duringLogin;
    QCoro::Task<QVariant> dialog(QString, MongolDialogOptions) override { co_return QVariant(); }
    void closeDialog(QVariant) override {}
    void toast(QString) override {}
    QCoro::Task<> login() override {
        ++logins;
        if (duringLogin)
            duringLogin();
        co_return;
    }
};

// Serves one fixed body to every GET, counting the requests.
// Answers every request with `body` and the caching rule `cacheControl`.
class PictureServer : public QTcpServer {
public:
    QByteArray body;
    int requests = 0;
    QByteArray cacheControl = "max-age=600";
    PictureServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n"
                                  "Cache-Control: " +
                                  cacheControl + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
};

// A flat picture of `size` in `format` ("PNG", "JPEG").
QByteArray pictureBytes(QSize size, QColor colour, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray pngBytes(QSize size, QColor colour) {
    return pictureBytes(size, colour, "PNG");
}

QByteArray jpegBytes(QSize size, QColor colour) {
    return pictureBytes(size, colour, "JPEG");
}

// A PNG file announcing `size` whose only pixel data is `pixels` (any bytes, no picture).
QByteArray pngHeader(QSize size, const QByteArray& pixels = QByteArray(16, '\0')) {
    const auto crc32 = [](const QByteArray& data) {
        quint32 crc = 0xffffffffu;
        for (const char byte : data) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto be32 = [](quint32 value) {
        QByteArray out(4, Qt::Uninitialized);
        qToBigEndian(value, out.data());
        return out;
    };
    const auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        return be32(quint32(data.size())) + type + data + be32(crc32(type + data));
    };
    const QByteArray ihdr =
        be32(quint32(size.width())) + be32(quint32(size.height())) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", pixels) +
           chunk("IEND", {});
}

// The program's navigator with bare routes of these paths (no views), on the first of them.
kit::Navigator* routesOnly(std::initializer_list<const char*> paths) {
    auto* navigator = testsupport::navigator();
    std::vector<kit::RoutePage> pages;
    for (const char* path : paths) {
        kit::RoutePage page;
        page.path = QString::fromLatin1(path);
        pages.push_back(page);
    }
    navigator->setPages(std::move(pages));
    navigator->offAll(QString::fromLatin1(*paths.begin()));
    return navigator;
}

} // namespace

class TestShellUi : public QObject {
    Q_OBJECT

public:
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSessionAndLocale(registry); }

private:
    RecordingUrlOpener* _browser = nullptr;

private slots:
    void init() {
        testsupport::resetRegistry();
        _browser = RecordingUrlOpener::put(kit::ServiceRegistry::current());
        UserUtil::logoutMute();
    }

    // The drawn doors as the root binds them, over a toast host of their own.
    static ToastHost& useDrawnDoors() {
        auto& registry = kit::ServiceRegistry::current();
        ToastHost* host = registry.put(std::make_unique<ToastHost>());
        registry.put<UiDoors>(std::make_unique<DrawnUiDoors>(*host));
        return *host;
    }

    // --- page state ---

    void controllerLoadsOnceWhenMadeWhileSignedIn() {
        UserUtil::login(QStringLiteral("u1"), QString(), QStringLiteral("t"));
        auto* controller = BaseController::put(std::make_unique<CountingController>());
        QCOMPARE(controller->reloads, 1);
        QVERIFY(controller->isLoading());
    }

    void signInReloadsEveryOpenControllerAndSignOutNone() {
        auto& registry = kit::ServiceRegistry::current();
        auto* a = BaseController::put(std::make_unique<CountingController>(), QStringLiteral("a"));
        auto* b = BaseController::put(std::make_unique<CountingController>(), QStringLiteral("b"));
        auto* c = BaseController::put(std::make_unique<CountingController>(), QStringLiteral("c"));
        UserUtil::login(QStringLiteral("u1"), QString(), QStringLiteral("t"));
        QCOMPARE(a->reloads, 2);
        QCOMPARE(b->reloads, 2);
        QCOMPARE(c->reloads, 2);
        UserUtil::logoutMute();
        QCOMPARE(a->reloads, 2);
        QCOMPARE(c->reloads, 2);
        // A closed controller has let go of the session.
        registry.remove<CountingController>(QStringLiteral("b"));
        UserUtil::login(QStringLiteral("u2"), QString(), QStringLiteral("t"));
        QCOMPARE(a->reloads, 3);
        QCOMPARE(c->reloads, 3);
    }

    void everyPageStateNotifiesEvenWhenUnchanged() {
        struct Exposed : CountingController {
            using BaseController::setPageState;
        };
        Exposed controller;
        QSignalSpy spy(&controller, &BaseController::pageStateChanged);
        controller.setPageState(BaseController::Status::Error);
        controller.setPageState(BaseController::Status::Error);
        QCOMPARE(spy.count(), 2);
        QVERIFY(controller.isError() && !controller.isLoading() && !controller.isEmpty());
        controller.setPageState(BaseController::Status::Content);
        QVERIFY(!controller.isError() && !controller.isLoading() && !controller.isEmpty());
    }

    // --- the wheel over sideways lists ---

    void wheelDecisions_data() {
        QTest::addColumn<std::optional<Position>>("position");
        QTest::addColumn<bool>("activeBefore");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<bool>("activeAfter");

        const std::optional<Position> none;
        const std::optional<Position> start = Position{0, 0, 400};
        const std::optional<Position> middle = Position{150, 0, 400};
        const std::optional<Position> end = Position{400, 0, 400};
        const std::optional<Position> fits = Position{0, 0, 0};

        QTest::newRow("no scroll position: taken") << none << false << 0 << QPointF(0, 60) << true << false;
        QTest::newRow("middle, down") << middle << false << 0 << QPointF(0, 60) << true << false;
        QTest::newRow("middle, up") << middle << false << 0 << QPointF(0, -60) << true << false;
        QTest::newRow("start, towards the end") << start << false << 0 << QPointF(0, 60) << true << false;
        QTest::newRow("start, towards the start") << start << false << 0 << QPointF(0, -60) << false << false;
        QTest::newRow("end, towards the start") << end << false << 0 << QPointF(0, -60) << true << false;
        QTest::newRow("end, towards the end") << end << false << 0 << QPointF(0, 60) << false << false;
        QTest::newRow("nothing to scroll: the page's")
            << fits << false << 0 << QPointF(0, 60) << false << false;
        QTest::newRow("horizontal gesture starts") << middle << false << 0 << QPointF(30, 5) << false << true;
        QTest::newRow("same gesture, vertical part")
            << middle << true << 499 << QPointF(0, 60) << false << true;
        QTest::newRow("same gesture at the limit")
            << middle << true << 500 << QPointF(0, 60) << false << true;
        QTest::newRow("after a pause: vertical again")
            << middle << true << 501 << QPointF(0, 60) << true << false;
        QTest::newRow("after a pause: another swipe")
            << middle << true << 900 << QPointF(-20, 0) << false << true;
    }

    void wheelDecisions() {
        QFETCH(std::optional<Position>, position);
        QFETCH(bool, activeBefore);
        QFETCH(int, gapMs);
        QFETCH(QPointF, delta);
        QFETCH(bool, claimed);
        QFETCH(bool, activeAfter);

        WheelGesture gesture;
        const qint64 t0 = 1'000'000;
        // The event before: sets the gesture as the row asks.
        gesture.decide(t0, activeBefore ? QPointF(10, 0) : QPointF(0, 10), position);
        QCOMPARE(gesture.horizontalActive(), activeBefore);

        QCOMPARE(gesture.decide(t0 + gapMs, delta, position), claimed);
        QCOMPARE(gesture.horizontalActive(), activeAfter);
        QCOMPARE(gesture.recordTime(), t0 + gapMs);
    }

    void wheelRecordTimeStartsAtTheFirstReading() {
        qint64 clock = 7000;
        WheelGesture gesture([&clock] { return clock; });
        QVERIFY(!gesture.horizontalActive());
        QCOMPARE(gesture.recordTime(), qint64(7000));
        clock = 7600;
        QCOMPARE(gesture.recordTime(), qint64(7000));
        // A horizontal swipe long after the first reading is still a new gesture.
        QVERIFY(!gesture.decide(clock, QPointF(20, 0), Position{150, 0, 400}));
        QVERIFY(gesture.horizontalActive());
        QCOMPARE(gesture.recordTime(), qint64(7600));
    }

    // A swipe that slides from one list onto another is one gesture within a run; another run
    // (its own registry) has a gesture of its own.
    void wheelGestureIsTheRuns_data() {
        QTest::addColumn<bool>("secondInOtherRun");
        QTest::addColumn<qreal>("secondListAt");
        QTest::newRow("same run: still the swipe, the list stays") << false << 150.0;
        QTest::newRow("other run: a wheel turn, the list scrolls") << true << 190.0;
    }

    void wheelGestureIsTheRuns() {
        QFETCH(bool, secondInOtherRun);
        QFETCH(qreal, secondListAt);
        qint64 clock = 5000;
        const auto sideways = [](QObject* list) {
            list->setProperty("contentX", 150.0);
            list->setProperty("contentWidth", 1000.0);
            list->setProperty("width", 600.0);
        };
        const auto wheel = [](QQuickItem* list, QPoint pixelDelta) {
            QWheelEvent event(QPointF(10, 10), QPointF(10, 10), pixelDelta, QPoint(), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(list, &event);
        };
        WheelGesture* gesture =
            kit::ServiceRegistry::current().put(std::make_unique<WheelGesture>([&clock] { return clock; }));
        QQuickItem firstList;
        QQuickItem secondList;
        sideways(&firstList);
        sideways(&secondList);
        MouseWheelHorizontalDispatcher first;
        first.setGesture(gesture);
        first.setList(&firstList);
        MouseWheelHorizontalDispatcher second;
        second.setGesture(gesture);
        second.setList(&secondList);

        // A trackpad swipe over the first list is left to the list.
        wheel(&firstList, QPoint(-25, 0));
        QVERIFY(first.gesture()->horizontalActive());
        QCOMPARE(firstList.property("contentX").toReal(), 150.0);

        // 200 ms later its vertical part arrives over the second list.
        clock += 200;
        // A list of another run has that run's gesture.
        WheelGesture otherGesture([&clock] { return clock; });
        if (secondInOtherRun)
            second.setGesture(&otherGesture);
        wheel(&secondList, QPoint(0, -40));
        QCOMPARE(secondList.property("contentX").toReal(), secondListAt);
        QVERIFY(first.gesture()->horizontalActive());
    }

    void wheelWithoutGestureIsTheLists() {
        QQuickItem list;
        list.setProperty("contentX", 150.0);
        list.setProperty("contentWidth", 1000.0);
        list.setProperty("width", 600.0);
        MouseWheelHorizontalDispatcher dispatcher;
        dispatcher.setList(&list);
        QVERIFY(!dispatcher.gesture());
        QTest::ignoreMessage(QtWarningMsg,
                             "no wheel gesture is registered: the list keeps its own wheel handling");
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(0, -40), QPoint(), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&list, &event);
        QCOMPARE(list.property("contentX").toReal(), 150.0);
    }

    void wheelScrollsWithinTheListsLimits() {
        QObject list;
        list.setProperty("contentX", 380.0);
        list.setProperty("contentWidth", 1000.0);
        list.setProperty("width", 600.0);
        MouseWheelHorizontalDispatcher::scrollBy(&list, 60);
        QCOMPARE(list.property("contentX").toReal(), 400.0);
        MouseWheelHorizontalDispatcher::scrollBy(&list, -1000);
        QCOMPARE(list.property("contentX").toReal(), 0.0);
        QVERIFY(!MouseWheelHorizontalDispatcher::positionOf(nullptr));
        QObject plain;
        QVERIFY(!MouseWheelHorizontalDispatcher::positionOf(&plain));
    }

    // --- toasts ---

    void toastFadesInStaysAndFadesOut_data() {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("shown") << qint64(0) << 0.0;
        QTest::newRow("half way in (ease-in)") << qint64(125) << 0.3153;
        QTest::newRow("fully in") << qint64(250) << 1.0;
        QTest::newRow("last moment of full view") << qint64(2299) << 1.0;
        QTest::newRow("half way out") << qint64(2425) << 0.3153;
        QTest::newRow("gone") << qint64(2550) << 0.0;
    }

    void toastFadesInStaysAndFadesOut() {
        QFETCH(qint64, elapsed);
        QFETCH(qreal, opacity);
        QVERIFY2(qAbs(ToastHost::opacityAt(elapsed) - opacity) < 0.01,
                 qPrintable(QString::number(ToastHost::opacityAt(elapsed))));
    }

    void toastsStackAndEachStaysItsFullTime() {
        ToastHost* host = &useDrawnDoors();
        qint64 now = 10'000;
        host->setClock([&now] { return now; });
        ToastUtil::show(QStringLiteral("first"));
        now += 300;
        ToastUtil::show(QStringLiteral("second"));
        host->advance();
        QCOMPARE(host->count(), 2);
        // Older first: the newer one is drawn over it.
        QCOMPARE(host->toasts().at(0).message, QStringLiteral("first"));
        QCOMPARE(host->toasts().at(1).message, QStringLiteral("second"));
        QCOMPARE(host->toasts().at(0).opacity, 1.0);

        now = 10'000 + 2549;
        host->advance();
        QCOMPARE(host->count(), 2);
        now = 10'000 + 2550;
        host->advance();
        QCOMPARE(host->count(), 1);
        QCOMPARE(host->toasts().at(0).message, QStringLiteral("second"));
        QCOMPARE(host->toasts().at(0).opacity, 1.0); // its 2300 ms are not over yet
        now = 10'300 + 2550;
        host->advance();
        QCOMPARE(host->count(), 0);
        host->setClock({});
    }

    // --- dialogs ---

    void dialogButtons_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("textConfirm");
        QTest::addColumn<QString>("confirmLabel");
        QTest::addColumn<QString>("cancelLabel");
        QTest::newRow("no buttons") << false << false << QString() << Strings::tr("confirm")
                                    << Strings::tr("cancel");
        QTest::newRow("confirm only, default label")
            << true << false << QString() << Strings::tr("confirm") << Strings::tr("cancel");
        QTest::newRow("both, own confirm label")
            << true << true << QStringLiteral("OK") << QStringLiteral("OK") << Strings::tr("cancel");
        QTest::newRow("cancel only") << false << true << QString() << Strings::tr("confirm")
                                     << Strings::tr("cancel");
    }

    void dialogButtons() {
        QFETCH(bool, confirm);
        QFETCH(bool, cancel);
        QFETCH(QString, textConfirm);
        QFETCH(QString, confirmLabel);
        QFETCH(QString, cancelLabel);
        int confirmed = 0;
        int cancelled = 0;
        MongolDialogOptions options;
        if (confirm)
            options.onConfirm = [&] { ++confirmed; };
        if (cancel)
            options.onCancel = [&] { ++cancelled; };
        if (!textConfirm.isEmpty())
            options.textConfirm = textConfirm;
        MongolDialogController dialog(QStringLiteral("content"), options);
        QCOMPARE(dialog.hasConfirm(), confirm);
        QCOMPARE(dialog.hasCancel(), cancel);
        QCOMPARE(dialog.confirmText(), confirmLabel);
        QCOMPARE(dialog.cancelText(), cancelLabel);
        QVERIFY(!dialog.hasTitle());
        dialog.confirm();
        dialog.cancel();
        QCOMPARE(confirmed, confirm ? 1 : 0);
        QCOMPARE(cancelled, cancel ? 1 : 0);
    }

    void dialogResultAndBarrier_data() {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("closedByBarrier");
        QTest::newRow("barrier closes") << true << true;
        QTest::newRow("barrier does not close") << false << false;
    }

    void dialogResultAndBarrier() {
        QFETCH(bool, dismissible);
        QFETCH(bool, closedByBarrier);
        useDrawnDoors();
        auto* navigator = testsupport::navigator();
        MongolDialogOptions options;
        options.title = QStringLiteral("title");
        options.onConfirm = [] { GetUtil::back(true); };
        options.onCancel = [] { GetUtil::back(false); };
        options.barrierDismissible = dismissible;
        std::optional<QVariant> result;
        auto run = [&]() -> QCoro::Task<> {
            result = co_await GetUtil::defaultMongolDialog(QStringLiteral("x"), options);
        };
        QCoro::Task<> waiting = run();
        QCOMPARE(navigator->dialogCount(), 1);
        navigator->barrierTapped();
        if (closedByBarrier) {
            QTRY_VERIFY(result.has_value());
            QVERIFY(result->isNull());
            return;
        }
        QTest::qWait(20);
        QVERIFY(!result.has_value());
        QCOMPARE(navigator->dialogCount(), 1);
        GetUtil::back(true);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->toBool(), true);
    }

    // --- privacy consent ---

    void privacyOnFirstStartThenNeverAgain() {
        auto* navigator = testsupport::navigator();
        PrivacyConsent consent;
        SharedUtil::remove(SharedKey::privacyAgreed);
        QVERIFY(!PrivacyConsent::agreed());

        std::optional<bool> answer;
        auto first = [&]() -> QCoro::Task<> { answer = co_await PrivacyConsent::check(); };
        QCoro::Task<> waiting = first();
        QCOMPARE(navigator->dialogCount(), 1);
        // Beside the dialog: nothing happens.
        navigator->barrierTapped();
        QCOMPARE(navigator->dialogCount(), 1);
        QVERIFY(!answer);
        // Disagreeing shows the policy and keeps the dialog.
        consent.disagree();
        QCOMPARE(_browser->opened, QList<QUrl>{HostConfig::webUrl(QStringLiteral("/privacy_v2.html"))});
        QCOMPARE(navigator->dialogCount(), 1);
        _browser->opened.clear();
        consent.openPolicy();
        QCOMPARE(_browser->opened, QList<QUrl>{HostConfig::webUrl(QStringLiteral("/privacy_v2.html"))});
        QVERIFY(!answer);
        // Agreeing stores it and closes.
        consent.agree();
        QCOMPARE(navigator->dialogCount(), 0);
        QTRY_COMPARE(answer, std::optional<bool>(true));
        QCOMPARE(SharedUtil::getString(SharedKey::privacyAgreed, QString()), QStringLiteral("yes"));

        // The next start asks nothing.
        answer.reset();
        QCoro::Task<> second = first();
        QCOMPARE(navigator->dialogCount(), 0);
        QTRY_COMPARE(answer, std::optional<bool>(true));
    }

    void privacyDismissedOtherwiseIsNoConsent() {
        SharedUtil::remove(SharedKey::privacyAgreed);
        std::optional<bool> answer;
        auto ask = [&]() -> QCoro::Task<> { answer = co_await PrivacyConsent::check(); };
        QCoro::Task<> waiting = ask();
        testsupport::navigator()->closeDialog();
        QTRY_COMPARE(answer, std::optional<bool>(false));
    }

    void privacyTextsAreExact() {
        QCOMPARE(PrivacyConsent::title(),
                 QString::fromUtf8("\xe9\x9a\x90\xe7\xa7\x81\xe6\x94\xbf\xe7\xad\x96"));
        QCOMPARE(PrivacyConsent::welcome(),
                 QString::fromUtf8(
                     "欢迎使用 Tavelo Tavelo音乐！\n\n在您开始使用本应用前，请阅读并同意我们的隐私政策。"
                     "我们重视您的个人信息安全，您的数据将受到严格保护。\n"));
        QCOMPARE(PrivacyConsent::policyTitle(), QString::fromUtf8("《Tavelo Tavelo音乐 隐私政策》"));
        QCOMPARE(PrivacyConsent::notice(),
                 QString::fromUtf8("点击\"同意\"即表示您已阅读并同意上述隐私政策，方可继续使用。"));
        QCOMPARE(PrivacyConsent::disagreeText(), QString::fromUtf8("不同意"));
        QCOMPARE(PrivacyConsent::agreeText(), QString::fromUtf8("同意"));
    }

    // --- the rail ---

    void railClicks_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("logins");
        QTest::newRow("home") << 0 << false << "/tab/home" << 0;
        QTest::newRow("search") << 1 << false << "/tab/search" << 0;
        QTest::newRow("me, signed out: sign-in asked, nothing opened") << 2 << false << "/start" << 1;
        QTest::newRow("me, signed in") << 2 << true << "/tab/me" << 0;
        QTest::newRow("no such destination") << 7 << false << "/start" << 0;
    }

    void railClicks() {
        QFETCH(int, index);
        QFETCH(bool, signedIn);
        QFETCH(QString, path);
        QFETCH(int, logins);
        auto* navigator = routesOnly({"/start", "/tab/home", "/tab/search", "/tab/me"});
        RecordingDoors doors;
        BorrowedDoors::put(doors);
        if (signedIn)
            UserUtil::login(QStringLiteral("u1"), QString(), QStringLiteral("t"));
        FrameUtil frame(nullptr);
        frame.onDestinationClick(index);
        QCOMPARE(navigator->currentPath(), path);
        QCOMPARE(doors.logins, logins);
        QCOMPARE(frame.currentTab(), FrameUtil::tabForPath(path));
    }

    void signingInFromTheRailOpensMe() {
        auto* navigator = routesOnly({"/tab/home", "/tab/me"});
        RecordingDoors doors;
        doors.duringLogin = [] { UserUtil::login(QStringLiteral("u9"), QString(), QStringLiteral("t")); };
        BorrowedDoors::put(doors);
        FrameUtil frame(nullptr);
        frame.onDestinationClick(TaveloTab::me.position());
        QCOMPARE(navigator->currentPath(), QStringLiteral("/tab/me"));
        QCOMPARE(frame.currentTab(), 2);
    }

    void helpOpensTheWebSite() {
        FrameUtil(nullptr).openHelp();
        QCOMPARE(_browser->opened, QList<QUrl>{HostConfig::webUrl(QStringLiteral("/help"))});
    }

    // --- pictures ---

    void coverCrop_data() {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<QRectF>("source");
        QTest::newRow("wide picture, square box")
            << QSizeF(400, 200) << QSizeF(70, 70) << QRectF(100, 0, 200, 200);
        QTest::newRow("tall picture, banner box")
            << QSizeF(500, 500) << QSizeF(500, 200) << QRectF(0, 150, 500, 200);
        QTest::newRow("same shape") << QSizeF(100, 40) << QSizeF(500, 200) << QRectF(0, 0, 100, 40);
        QTest::newRow("empty picture") << QSizeF(0, 0) << QSizeF(40, 40) << QRectF();
    }

    void coverCrop() {
        QFETCH(QSizeF, image);
        QFETCH(QSizeF, box);
        QFETCH(QRectF, source);
        QCOMPARE(ImageCache::coverSource(image, box), source);
    }

    // Picture headers: a picture is decoded to just cover its box, never up, and one whose
    // header announces more than any view needs is refused before anything is decoded.
    void pictureHeaders_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("decoded"); // empty: refused
        QTest::addColumn<QString>("error");
        QTest::newRow("large picture, small box")
            << jpegBytes(QSize(2000, 1000), Qt::blue) << QSize(100, 100) << QSize(200, 100) << QString();
        QTest::newRow("tall box") << jpegBytes(QSize(2000, 1000), Qt::blue) << QSize(50, 200)
                                  << QSize(400, 200) << QString();
        QTest::newRow("tiny picture is not scaled up")
            << pngBytes(QSize(1, 1), Qt::red) << QSize(300, 300) << QSize(1, 1) << QString();
        QTest::newRow("no box: its own size")
            << pngBytes(QSize(8, 4), Qt::red) << QSize() << QSize(8, 4) << QString();
        QTest::newRow("header announces 5600 x 5600")
            << jpegBytes(QSize(5600, 5600), Qt::green) << QSize(150, 150) << QSize()
            << "announces 5600 x 5600";
        QTest::newRow("header announces a side too long")
            << pngHeader(QSize(20000, 10)) << QSize(150, 150) << QSize() << "announces 20000 x 10";
        QTest::newRow("header announces 60000 x 60000 in a few bytes")
            << pngHeader(QSize(60000, 60000)) << QSize(150, 150) << QSize() << "announces 60000 x 60000";
        QTest::newRow("header that lies: no pixels follow")
            << pngHeader(QSize(64, 64), QByteArray(100, '\x5a')) << QSize(32, 32) << QSize() << "";
        QTest::newRow("not a picture")
            << QByteArray("<html>not a picture</html>") << QSize(32, 32) << QSize() << "no picture size";
    }
    void pictureHeaders() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, box);
        QFETCH(QSize, decoded);
        QFETCH(QString, error);
        const ImageCache::Decoded result = ImageCache::decode(bytes, box);
        if (!decoded.isEmpty())
            QCOMPARE(result.image.size(), decoded);
        if (decoded.isEmpty()) {
            QVERIFY(result.image.isNull());
            QVERIFY(!result.error.isEmpty());
            QVERIFY2(result.error.contains(error), qPrintable(result.error));
        }
    }

    void picturesComeFromMemoryDiskOrNetworkOnce() {
        PictureServer server;
        server.body = pngBytes(QSize(80, 40), Qt::red);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTemporaryDir disk;
        ImageCache cache;
        cache.setDiskFolder(disk.path());
        const QUrl url(server.url(QStringLiteral("/cover/1.png")));

        QSignalSpy loaded(&cache, &ImageCache::loaded);
        cache.request(url, QSize(20, 20));
        cache.request(url, QSize(20, 20)); // asked twice while on its way: one download
        cache.request(url, QSize(40, 40)); // another size: the same download
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 5000);
        QTest::qWait(50);
        QCOMPARE(server.requests, 1);
        QCOMPARE(loaded.count(), 2);
        QCOMPARE(cache.cached(url, QSize(20, 20)).size(), QSize(40, 20));
        QCOMPARE(cache.cached(url, QSize(40, 40)).size(), QSize(80, 40));
        QVERIFY(cache.cached(url, QSize(60, 60)).isNull());

        // Cut for a box: exactly the box, the corners cut round; kept once under its size and
        // radius, beside the uncut pictures, and the same pixels for every box that asks.
        cache.request(url, QSize(20, 20), 6);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 3, 5000);
        QCOMPARE(server.requests, 1);
        const QImage cut = loaded.last().at(2).value<QImage>();
        QCOMPARE(loaded.last().at(1).toSize(), QSize(20, 20));
        QCOMPARE(loaded.last().at(3).toReal(), 6.0);
        QCOMPARE(cut.size(), QSize(20, 20));
        QCOMPARE(qAlpha(cut.pixel(0, 0)), 0);
        QCOMPARE(cut.pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(cache.cached(url, QSize(20, 20), 6).constBits(), cut.constBits());
        QCOMPARE(cache.cached(url, QSize(20, 20)).size(), QSize(40, 20));
        QVERIFY(cache.cached(url, QSize(20, 20), 3).isNull());
        loaded.clear();

        // A new run: memory is empty, the HTTP cache on disk still has it.
        cache.clearMemory();
        QVERIFY(cache.cached(url, QSize(20, 20)).isNull());
        cache.request(url, QSize(20, 20));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 5000);
        QCOMPARE(server.requests, 1);
        {
            ImageCache again;
            again.setDiskFolder(disk.path());
            QSignalSpy loadedAgain(&again, &ImageCache::loaded);
            again.request(url, QSize(20, 20));
            QVERIFY(loadedAgain.wait(5000));
            QCOMPARE(server.requests, 1);
        }

        // What the server says may not be kept is fetched again.
        server.cacheControl = "no-store";
        const QUrl fresh(server.url(QStringLiteral("/cover/2.png")));
        cache.request(fresh, QSize(20, 20));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 5000);
        cache.clearMemory();
        cache.request(fresh, QSize(20, 20));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 3, 5000);
        QCOMPARE(server.requests, 3);
    }

    // A view that goes, or asks for another size, withdraws what it asked for: that is not
    // decoded, what another view asked for still is, and nothing failed when nobody is left.
    void withdrawnRequestsAreNotDecoded() {
        PictureServer server;
        server.body = pngBytes(QSize(80, 40), Qt::red);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTemporaryDir disk;
        ImageCache cache;
        cache.setDiskFolder(disk.path());
        QSignalSpy loaded(&cache, &ImageCache::loaded);
        QSignalSpy failed(&cache, &ImageCache::failed);
        const QUrl url(server.url(QStringLiteral("/cover/3.png")));

        cache.request(url, QSize(20, 20), 4);
        cache.request(url, QSize(20, 20), 4); // two views of the same box
        cache.request(url, QSize(30, 30), 4);
        cache.withdraw(url, QSize(20, 20), 4); // one of the two goes
        cache.withdraw(url, QSize(30, 30), 4);
        QVERIFY(loaded.wait(5000));
        QTest::qWait(50);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.front().at(1).toSize(), QSize(20, 20));
        QVERIFY(cache.cached(url, QSize(30, 30), 4).isNull());

        // Everything withdrawn: no failure, and the bytes stay on disk for the next time.
        const QUrl other(server.url(QStringLiteral("/cover/4.png")));
        cache.request(other, QSize(20, 20), 4);
        cache.withdraw(other, QSize(20, 20), 4);
        QTRY_COMPARE_WITH_TIMEOUT(server.requests, 2, 5000);
        QTest::qWait(100);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(failed.count(), 0);
        cache.request(other, QSize(20, 20), 4);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 5000);
        QCOMPARE(server.requests, 2);
    }

    // Picture boxes of one size and radius share one cut picture; a box made again for a
    // picture still in memory shows it at once, without asking again.
    void pictureBoxesShareTheirPicture() {
        PictureServer server;
        server.body = pngBytes(QSize(60, 30), Qt::blue);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTemporaryDir disk;
        auto* cache = kit::ServiceRegistry::current().put(std::make_unique<ImageCache>());
        cache->setDiskFolder(disk.path());
        QSignalSpy loaded(cache, &ImageCache::loaded);
        const QString source = server.url(QStringLiteral("/cover/5.png"));
        const auto box = [&](qreal radius) {
            auto* item = new CorvaneImage;
            item->setImageCache(cache);
            item->setSize(QSizeF(24, 24));
            item->setRadius(radius);
            item->setSource(source);
            return std::unique_ptr<CorvaneImage>(item);
        };
        auto first = box(6);
        auto second = box(6);
        QTRY_VERIFY_WITH_TIMEOUT(first->isReady() && second->isReady(), 5000);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(first->picture().size(), QSize(24, 24));
        QCOMPARE(first->picture().constBits(), second->picture().constBits());

        first.reset();
        second.reset();
        auto again = box(6);
        QVERIFY(again->isReady());
        QCOMPARE(again->picture().size(), QSize(24, 24));
        QCOMPARE(again->picture().pixelColor(12, 12), QColor(Qt::blue));

        // Another radius is another picture; the one shown stays until it comes.
        again->setRadius(2);
        QVERIFY(again->isReady());
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 5000);
        QCOMPARE(loaded.last().at(3).toReal(), 2.0);
        QCOMPARE(again->picture().constBits(), cache->cached(QUrl(source), QSize(24, 24), 2).constBits());
        QCOMPARE(server.requests, 1);
        again.reset();
        testsupport::resetRegistry();
    }

    void memoryBudgetFollowsTheWindow() {
        PictureServer server;
        server.body = jpegBytes(QSize(1000, 1000), Qt::darkCyan);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTemporaryDir disk;
        ImageCache cache;
        cache.setDiskFolder(disk.path());
        cache.setScreenPixels(QSize(880, 670));
        QCOMPARE(cache.memoryBudget(), ImageCache::minMemoryBytes);
        cache.setScreenPixels(QSize(3000, 2000));
        QCOMPARE(cache.memoryBudget(), qint64(ImageCache::screensKept) * 3000 * 2000 * 4);
        cache.setScreenPixels(QSize(880, 670));

        // Ten boxes of 1000 x 1000 pixels (4 MB each) do not all stay in 16 MB.
        QSignalSpy loaded(&cache, &ImageCache::loaded);
        for (int i = 0; i < 10; ++i)
            cache.request(QUrl(server.url(QStringLiteral("/big/%1.jpg").arg(i))), QSize(1000, 1000));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 10, 10000);
        QVERIFY(cache.memoryBytes() > 0);
        QVERIFY2(cache.memoryBytes() <= cache.memoryBudget(),
                 qPrintable(QString::number(cache.memoryBytes())));
    }

    void badPicturesLeaveTheBoxEmpty() {
        PictureServer server;
        server.body = "<html>not a picture</html>";
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTemporaryDir disk;
        auto* cache = kit::ServiceRegistry::current().put(std::make_unique<ImageCache>());
        cache->setDiskFolder(disk.path());
        QSignalSpy failed(cache, &ImageCache::failed);
        const QUrl url(server.url(QStringLiteral("/broken.png")));
        cache->request(url, QSize(20, 20));
        QVERIFY(failed.wait(5000));
        QVERIFY(cache->cached(url, QSize(20, 20)).isNull());
        // Nothing undecodable is kept: the next time asks the server again.
        cache->request(url, QSize(20, 20));
        QVERIFY(failed.wait(5000));
        QCOMPARE(server.requests, 2);

        // Other schemes are never fetched.
        const QUrl local(QStringLiteral("file:///etc/passwd"));
        cache->request(local, QSize(20, 20));
        QCOMPARE(failed.count(), 3);
        QCOMPARE(failed.last().at(0).toUrl(), local);

        CorvaneImage image;
        image.setImageCache(cache);
        image.setSize(QSizeF(20, 20));
        image.setSource(url.toString());
        QVERIFY(failed.wait(5000));
        QVERIFY(!image.isReady());

        PictureServer good;
        good.body = jpegBytes(QSize(900, 600), Qt::yellow);
        QVERIFY(good.listen(QHostAddress::LocalHost));
        QSignalSpy loaded(cache, &ImageCache::loaded);
        image.setSource(good.url(QStringLiteral("/cover.jpg")));
        QVERIFY(loaded.wait(5000));
        QTRY_VERIFY(image.isReady());
        // The same item with a picture: asked for as it is drawn, at its own size.
        QCOMPARE(loaded.front().at(1).toSize(), QSize(20, 20));
        QCOMPARE(loaded.front().at(2).value<QImage>().size(), QSize(20, 20));
        testsupport::resetRegistry();
    }
};

TAVELO_TEST_MAIN(TestShellUi)
#include "tst_shellui.moc"
