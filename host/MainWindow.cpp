#include "MainWindow.h"

#include "Plugins.h"
#include "windowframe/WindowFrame.h"

#include <QQmlEngine>

MainWindow::MainWindow() = default;

// The frame goes with the application's run, before the window: nothing to detach here.
MainWindow::~MainWindow() = default;

bool MainWindow::create(const QString& title, QPoint origin, QSize size, WindowFrame& frame) {
    _view = std::make_unique<QQuickView>();
    if (!_view->engine())
        return false;
    _view->setTitle(title);
    // Logical units: Qt scales them by the monitor's DPI.
    _view->setGeometry(QRect(origin, size));
    frame.attach(_view.get());
    registerPlugins(*_view->engine());
    _view->create();
    return _view->handle() != nullptr || _view->engine() != nullptr;
}
