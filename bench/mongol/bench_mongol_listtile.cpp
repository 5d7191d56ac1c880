// How long a sideways list of 100 MongolListTiles takes to build, lay out and paint, and to lay
// out and paint again when the tiles change height. Offscreen with the software renderer, as
// the tests run: bench/mongol/bench_mongol_listtile in the build folder.
#include "MongolFonts.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(MongolPlugin)

namespace {

QVariantList titles() {
    // Song-list-like titles: one to four Menk words each.
    return {
        QString::fromUtf16(u"\uE30E\uE26C\uE2EC\uE291\uE28D"),
        QString::fromUtf16(u"\uE2FE\uE289\uE2B9\uE291\uE302\uE2DC\uE28D"),
        QString::fromUtf16(
            u"\uE2F1\uE276\uE313\uE276\uE2F0\uE301\uE276\uE2B5 \uE2CE\uE26C\uE302\uE291\uE2DC\uE28D"),
        QString::fromUtf16(
            u"\uE2CE\uE26C\uE313\uE26C\uE2EA\uE26C\uE2FA\uE26C\uE2DC\uE28D \uE315\uE291\uE2F5\uE291\uE2E7 "
            u"\uE309\uE28D"),
        QString::fromUtf16(u"\uE2D2\uE291\uE2C5\uE27F\uE320\uE26C\uE2FB\uE317\uE26C\uE2DC\uE28D"),
        QString::fromUtf16(u"\uE30E\uE26C\uE2EC\uE291\uE28D \uE2FE\uE291\uE2BC\uE2EC\uE291\uE31D\uE28D "
                           u"\uE2FE\uE291\uE2B9\uE291\uE302\uE291\uE2EA\uE26C\uE326\uE26C\uE27B"),
        QString::fromUtf16(u"\uE271\uE2DA\uE27F\uE2B5"),
        QString::fromUtf16(u"\uE2B3\uE276\uE2F5\uE276\uE2DD\uE2A7 \uE2FE\uE27E\uE2B6\uE274"),
    };
}

struct Scene {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQmlComponent> component;
    QQuickItem* list = nullptr;

    Scene() {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QFile qml(QStringLiteral(":/mongolbench/TileList.qml"));
        qml.open(QIODevice::ReadOnly);
        component = std::make_unique<QQmlComponent>(&engine);
        component->setData(qml.readAll(), QUrl(QStringLiteral("qrc:/mongolbench/TileList.qml")));
        while (component->isLoading())
            QCoreApplication::processEvents();
        window.resize(8000, 300);
        window.show();
    }

    bool create() {
        list = qobject_cast<QQuickItem*>(component->createWithInitialProperties({{"titles", titles()}}));
        if (!list)
            return false;
        list->setParentItem(window.contentItem());
        return true;
    }

    void destroy() {
        delete list;
        list = nullptr;
    }
};

void BM_ListTiles100_BuildLayoutPaint(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        if (!scene.create()) {
            state.SkipWithError(qPrintable(scene.component->errorString()));
            return;
        }
        const QImage frame = scene.window.grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        scene.destroy();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListTiles100_BuildLayoutPaint)->Unit(benchmark::kMillisecond);

void BM_ListTiles100_RelayoutPaint(benchmark::State& state) {
    Scene scene;
    if (!scene.create()) {
        state.SkipWithError(qPrintable(scene.component->errorString()));
        return;
    }
    scene.window.grabWindow();
    bool tall = false;
    for (auto _ : state) {
        // Every tile changes height: every text breaks anew and every item repaints.
        tall = !tall;
        scene.list->setProperty("tileHeight", tall ? 200 : 280);
        const QImage frame = scene.window.grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ListTiles100_RelayoutPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    if (!mongol::loadFonts())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
