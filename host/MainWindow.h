#pragma once

#include <QPoint>
#include <QQuickView>
#include <QSize>
#include <QString>

#include <memory>

// The main window: a Qt Quick view that the window-frame kit keeps frameless and hidden until
// the application shows it.
class WindowFrame;

class MainWindow {
public:
    MainWindow();
    ~MainWindow();

    // Creates the native window (hidden, as `frame` is configured) with its engine and attaches it
    // to `frame`; false when there is no engine or view.
    bool create(const QString& title, QPoint origin, QSize size, WindowFrame& frame);
    QQuickView& view() { return *_view; }

private:
    std::unique_ptr<QQuickView> _view;
};
