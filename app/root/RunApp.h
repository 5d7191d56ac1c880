#pragma once

#include <QStringList>
#include <QUrl>

class QQuickView;

// The application's entry point. The host hands over its hidden main window and its command
// line (which the application ignores); start-up then runs in its fixed order on the event
// loop. A failed start logs its cause and ends the process with a non-zero code, so no
// invisible process is left behind.
void runApp(QQuickView& view, const QStringList& arguments, const QUrl& rootComponent = {});

// Closes the pages and the long-lived services while the application object still exists.
// The host calls it when the event loop has ended.
void shutdownApp();
