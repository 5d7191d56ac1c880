// The media session's window as the root binds it: Raise brings the main window back from the
// task bar, and leaves alone a window that has not been shown yet or no window at all.
#include "root/FrameSessionWindow.h"
#include "windowframe/WindowFrame.h"

#include <QTest>
#include <QWindow>

class TestSessionWindow : public QObject {
    Q_OBJECT

private slots:
    void raiseBringsTheWindowBack_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("minimizedAfter");
        QTest::newRow("minimised") << true << true << false;
        QTest::newRow("in front already") << true << false << false;
        // Still starting: the window shows itself when it is ready, not before.
        QTest::newRow("not shown yet") << false << false << false;
    }

    void raiseBringsTheWindowBack() {
        QFETCH(bool, shown);
        QFETCH(bool, minimized);
        QFETCH(bool, minimizedAfter);
        QWindow window;
        WindowFrame frame;
        frame.attach(&window);
        if (shown)
            frame.show();
        if (minimized)
            window.showMinimized();
        QCOMPARE(bool(window.windowStates() & Qt::WindowMinimized), minimized);
        FrameSessionWindow(&frame).raise();
        QCOMPARE(bool(window.windowStates() & Qt::WindowMinimized), minimizedAfter);
        QCOMPARE(window.isVisible(), shown);
    }

    void noFrameNoWindow() {
        FrameSessionWindow(nullptr).raise();
        auto frame = std::make_unique<WindowFrame>();
        FrameSessionWindow window(frame.get());
        frame.reset();
        window.raise(); // the frame went first
    }
};

QTEST_MAIN(TestSessionWindow)
#include "tst_session_window.moc"
