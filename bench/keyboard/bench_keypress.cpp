// Time of one key press on the embedded keyboard's Mongolian layout, as the user feels it: the
// key event reaches the window, the layout and the candidate engine run, the field takes its
// new value and the candidate panel is placed and filled. A second figure adds the frame drawn
// with the software renderer. Words are typed letter by letter and picked with the space bar.
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software bench_keypress [presses]
#include "ime/keyboard/CommonMongolLayoutState.h"
#include "ime/keyboard/EmbedKeyboardState.h"
#include "mongol/MongolFonts.h"
#include "mongol/MongolTextField.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(MongolPlugin)
Q_IMPORT_QML_PLUGIN(TaveloImePlugin)

namespace {

const QByteArray sceneQml = R"(
import QtQuick
import Mongol
import Tavelo.Ime
Item {
    width: 880
    height: 670
    MongolTextField { objectName: "field"; x: 20; y: 20; width: 60; height: 300 }
    EmbedKeyboard {
        objectName: "keyboard"
        anchors.bottom: parent.bottom
        width: parent.width
        layouts: [MenkLayout {}, EnglishLayout {}]
    }
}
)";

struct Figures {
    double median = 0;
    double p99 = 0;
};

Figures summarise(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

void send(QQuickWindow& window, QEvent::Type type, int key, const QString& text) {
    QKeyEvent event(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&window, &event);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    mongol::loadFonts();
    const int presses = argc > 1 ? std::max(100, atoi(argv[1])) : 2000;

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(sceneQml, QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
    // Modules with QML files may load asynchronously.
    while (component.isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    auto* root = component.isReady() ? qobject_cast<QQuickItem*>(component.create()) : nullptr;
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    root->setParentItem(window.contentItem());
    window.resize(880, 670);
    window.show();
    auto* field = root->findChild<MongolTextField*>(QStringLiteral("field"));
    auto* keyboard = root->findChild<ime::EmbedKeyboardState*>(QStringLiteral("keyboard"));
    field->forceActiveFocus();
    QCoreApplication::processEvents();
    auto* layout = qobject_cast<ime::CommonMongolLayoutState*>(keyboard->control());
    if (!layout) {
        std::fprintf(stderr, "no Mongolian layout\n");
        return 1;
    }

    const QStringList words{QStringLiteral("bayar"), QStringLiteral("mongol"), QStringLiteral("tatatatata"),
                            QStringLiteral("altanqeqeg"), QStringLiteral("sarangerel")};
    std::vector<double> event;
    std::vector<double> frame;
    int done = 0;
    QElapsedTimer timer;
    for (int w = 0; done < presses; ++w) {
        const QString word = words.at(w % words.size());
        for (QChar c : word) {
            const int key = Qt::Key_A + (c.unicode() - u'a');
            timer.start();
            send(window, QEvent::KeyPress, key, QString(c));
            // The panel as QML places it: its geometry and its cells.
            const QRectF rect = layout->candidate()->panelRect();
            const qsizetype cells = layout->candidate()->cells().size();
            const qint64 delivered = timer.nsecsElapsed();
            send(window, QEvent::KeyRelease, key, QString(c));
            if (rect.isEmpty() || cells == 0) {
                std::fprintf(stderr, "no candidate panel after '%s'\n",
                             qPrintable(layout->candidate()->pendingText()));
                return 1;
            }
            event.push_back(delivered / 1000.0);
            // And the frame: the window rendered with the new value and panel.
            window.grabWindow();
            frame.push_back(timer.nsecsElapsed() / 1000.0);
            ++done;
        }
        send(window, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
        send(window, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
        if (field->text().size() > 200)
            field->setText({});
        QCoreApplication::processEvents();
    }
    const Figures e = summarise(event);
    const Figures f = summarise(frame);
    std::printf("key presses: %d\n", done);
    std::printf("key event -> field value + panel laid out: median %.1f us, p99 %.1f us\n", e.median, e.p99);
    std::printf("key event -> frame drawn (software):      median %.1f us, p99 %.1f us\n", f.median, f.p99);
    delete root;
    return 0;
}
