#include "Plugins.h"

#include "TaveloQmlPlugins.h" // generated: one import per QML module of the application

#include <QQmlEngine>
#include <QQuickStyle>

void registerPlugins(QQmlEngine& engine) {
    // The modules live in the application's resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Basic is the Controls style that draws under every renderer.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}
