#pragma once

class QQmlEngine;

// Registers the platform's and the application's QML modules and back-ends with the engine.
void registerPlugins(QQmlEngine& engine);
