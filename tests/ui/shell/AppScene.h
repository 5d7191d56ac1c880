#pragma once

#include "kit/Navigator.h"

#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QQuickView>
#include <QString>

#include <QList>
#include <QUrl>

#include <memory>
#include <vector>

class RecordingUrlOpener;

// The application's root in an offscreen window, as the user would see it, for tests that
// look at and click through the real views.
class AppScene {
public:
    AppScene();
    ~AppScene();

    // Fonts and the Controls style, once per process.
    static bool prepareProcess();
    // A route showing the placeholder page.
    static kit::RoutePage placeholderRoute(const QString& path, bool framed = true);

    // Shows the root with `pages` (which must hold "/tab/home", the first route) at `size`;
    // `binding` registers what the pages need (the application's services or fakes).
    bool start(std::vector<kit::RoutePage> pages, QSize size = QSize(880, 670),
               const std::function<void()>& binding = {});
    QQuickView& view() { return *_view; }
    // What the scene's browser was asked to open, oldest first (no real browser opens).
    QList<QUrl> opened() const;
    void forgetOpened();
    // The desktop has no browser: addresses are refused.
    void withoutBrowser();
    void resize(QSize size);

    QQuickItem* find(const QString& objectName) const;
    QList<QQuickItem*> findAll(const QString& objectName) const;
    // Visible items only.
    QList<QQuickItem*> findVisible(const QString& objectName) const;
    QRectF sceneRect(const QQuickItem* item) const;

    void click(const QQuickItem* item);
    void click(QPointF scenePoint);
    void doubleClick(QPointF scenePoint);
    void wheel(const QQuickItem* item, QPoint angleDelta, QPoint pixelDelta = {});

    QImage grab();
    // Saves the window into the build folder as screenshot-<name>.png; returns the path.
    QString save(const QString& name);
    static QString outputDir();

private:
    std::unique_ptr<QQuickView> _view;
    RecordingUrlOpener* _browser = nullptr;
};
