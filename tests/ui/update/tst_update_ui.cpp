// The update as the user meets it, against the stand-in service: a message of 20,000
// characters scrolls inside its dialog and its buttons stay on the window; the update dialog
// then offers the download and starts it only when its button is pressed; a required update
// shows the dialog too, without a close button. Closing the dialogs meets no script error.
#include "AppScene.h"
#include "DevServerProcess.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "base/Strings.h"
#include "api/VersionProvider.h"
#include "kit/ServiceRegistry.h"
#include "root/Pages.h"
#include "screens/UpdateCheck.h"
#include "screens/UpdateController.h"
#include "shell/ToastHost.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// What the views said while a test ran: a binding that reads a controller already gone says it.
QStringList scriptErrors;
QtMessageHandler previousHandler = nullptr;

void keepScriptErrors(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("TypeError")) || message.contains(QLatin1String("ReferenceError")))
        scriptErrors.append(message);
    previousHandler(type, context, message);
}

bool onWindow(AppScene& scene, const QQuickItem* item) {
    const QRectF rect = scene.sceneRect(item);
    return item && item->isVisible() && rect.left() >= 0 && rect.top() >= 0 &&
           rect.right() <= scene.view().width() && rect.bottom() <= scene.view().height();
}

} // namespace

class TestUpdateUi : public QObject {
    Q_OBJECT

public:
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSessionAndLocale(registry); }

private:
    DevServerProcess _server;

    int downloads() {
        int count = 0;
        const QJsonArray log =
            _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
        for (const QJsonValue& entry : log)
            count += entry.toObject()
                         .value(QStringLiteral("path"))
                         .toString()
                         .startsWith(QLatin1String("/download/"));
        return count;
    }

    bool start(AppScene& scene) {
        return scene.start(pages(), QSize(880, 670), [] {
            kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
            registry.put<UpdateCheck>(
                std::make_unique<UpdateCheck>(registry.get<VersionProvider>(), *testsupport::navigator(), 0ms), {},
                true);
        });
    }

private slots:
    void initTestCase() {
        QVERIFY(AppScene::prepareProcess());
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
        for (const QString& variable : _server.clientEnvironment()) {
            const qsizetype equals = variable.indexOf(QLatin1Char('='));
            qputenv(variable.left(equals).toUtf8().constData(), variable.mid(equals + 1).toUtf8());
        }
        previousHandler = qInstallMessageHandler(keepScriptErrors);
    }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void init() {
        testsupport::resetRegistry();
        _server.control("POST", QStringLiteral("reset"));
        SharedUtil::put(SharedKey::privacyAgreed, QStringLiteral("yes"));
        scriptErrors.clear();
    }
    void cleanup() { testsupport::resetRegistry(); }

    // An optional update with a message far longer than the window: the message scrolls
    // sideways inside its dialog, whose buttons stay on the window and answer.
    void longMessageKeepsItsButtons() {
        QString notes;
        for (int i = 0; i < 5000; ++i)
            notes += QStringLiteral("\uE2E4\uE26C\uE325 ");
        QCOMPARE(notes.size(), 20000);
        _server.control("POST", QStringLiteral("version"),
                        {{"type", 1}, {"web", "installer"}, {"text", notes}});
        AppScene scene;
        QVERIFY(start(scene));
        QTRY_VERIFY_WITH_TIMEOUT(scene.find(QStringLiteral("confirmButton")), 15000);
        QQuickItem* confirm = scene.find(QStringLiteral("confirmButton"));
        QQuickItem* cancel = scene.find(QStringLiteral("cancelButton"));
        QQuickItem* content = scene.find(QStringLiteral("dialogContent"));
        QQuickItem* scroller = scene.find(QStringLiteral("dialogContentScroller"));
        QTRY_VERIFY(onWindow(scene, confirm) && onWindow(scene, cancel));
        QVERIFY(onWindow(scene, content));
        QVERIFY2(scroller->property("contentWidth").toReal() > 4 * scroller->width(),
                 qPrintable(QStringLiteral("%1 in %2")
                                .arg(scroller->property("contentWidth").toReal())
                                .arg(scroller->width())));
        QVERIFY(!scene.findVisible(QStringLiteral("dialogContentScrollBar")).isEmpty());
        scene.save(QStringLiteral("update-long-message"));

        // The wheel and the scroll bar move the text; the buttons stay where they are.
        const QRectF confirmBefore = scene.sceneRect(confirm);
        scene.wheel(content, QPoint(0, -120));
        QTRY_VERIFY(scroller->property("contentX").toReal() > 0);
        QQuickItem* bar = scene.find(QStringLiteral("dialogContentScrollBar"));
        scene.click(scene.sceneRect(bar).center() + QPointF(scene.sceneRect(bar).width() / 4, 0));
        QTRY_VERIFY(scroller->property("contentX").toReal() > scroller->width());
        QCOMPARE(scene.sceneRect(confirm), confirmBefore);
        scene.save(QStringLiteral("update-long-message-scrolled"));

        scene.click(confirm);
        QTRY_VERIFY_WITH_TIMEOUT(!scene.findVisible(QStringLiteral("updateStart")).isEmpty(), 10000);
        QVERIFY(scene.findVisible(QStringLiteral("dialogContent")).isEmpty());
        QVERIFY(scene.findVisible(QStringLiteral("updateProgress")).isEmpty());
        QVERIFY(!scene.findVisible(QStringLiteral("updateClose")).isEmpty());
        QCOMPARE(scriptErrors, QStringList());
    }

    // The update dialog offers the download, starts it when asked and shows its progress; a
    // required update shows it too, at once when it has no message, without a close button.
    void dialogDownloadsOnlyWhenAsked_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("message");
        QTest::newRow("optional, confirmed") << 1 << true;
        QTest::newRow("required, without a message") << 2 << false;
    }
    void dialogDownloadsOnlyWhenAsked() {
        QFETCH(int, type);
        QFETCH(bool, message);
        QJsonObject answer{{"type", type}, {"web", "installer"}};
        if (message)
            answer.insert(QStringLiteral("text"), QStringLiteral("\uE2E4\uE26C\uE325"));
        _server.control("POST", QStringLiteral("version"), answer);
        AppScene scene;
        QVERIFY(start(scene));
        if (message) {
            QTRY_VERIFY_WITH_TIMEOUT(scene.find(QStringLiteral("confirmButton")), 15000);
            scene.click(scene.find(QStringLiteral("confirmButton")));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!scene.findVisible(QStringLiteral("updateStart")).isEmpty(), 15000);
        QCOMPARE(scene.findVisible(QStringLiteral("updateClose")).isEmpty(), type == 2);
        QTest::qWait(500);
        QCOMPARE(downloads(), 0);
        scene.save(type == 1 ? QStringLiteral("update-dialog-offer")
                             : QStringLiteral("update-dialog-required"));

        scene.click(scene.find(QStringLiteral("updateStart")));
        QTRY_VERIFY(!scene.findVisible(QStringLiteral("updateProgress")).isEmpty());
        QVERIFY(scene.findVisible(QStringLiteral("updateStart")).isEmpty());
        // The dialog's view holds the controller its check made.
        UpdateController* controller = nullptr;
        for (QQuickItem* item = scene.find(QStringLiteral("updateProgress")); item && !controller;
             item = item->parentItem())
            controller = qobject_cast<UpdateController*>(item->property("controller").value<QObject*>());
        QVERIFY(controller);
        QTRY_VERIFY_WITH_TIMEOUT(controller->finished(), 20000);
        QCOMPARE(downloads(), 1);
        QCOMPARE(scene.find(QStringLiteral("updateProgress"))->property("value").toReal(), 1.0);
        scene.save(type == 1 ? QStringLiteral("update-dialog-done")
                             : QStringLiteral("update-dialog-required-done"));

        if (type == 1) {
            scene.click(scene.find(QStringLiteral("updateClose")));
            QTRY_VERIFY(scene.findVisible(QStringLiteral("updateProgress")).isEmpty());
            QTRY_VERIFY(!kit::ServiceRegistry::current().find<UpdateController>());
            QTest::qWait(300);
        }
        QCOMPARE(scriptErrors, QStringList());
    }
};

TAVELO_TEST_MAIN(TestUpdateUi)
#include "tst_update_ui.moc"
