#pragma once

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariantMap>

#include <memory>

#include <QQmlEngine>

// A QML scene in an offscreen window, for the toolkit's tests.
class MongolTestScene {
public:
    // Loads the bundled fonts; false when one is missing.
    static bool init();
    // Where pictures for people to look at go: $TAVELO_BUILD_DIR, else the program's folder.
    static QString outputDir();

    // Builds `qml` (which may `import Mongol`) with `properties` as initial properties; the
    // window takes the root item's size.
    bool load(const QByteArray& qml, const QVariantMap& properties = {});
    QString errors() const { return m_errors; }
    QQuickItem* root() const { return m_root; }
    QQuickWindow* window() const { return m_window.get(); }
    // The child of the root with this objectName.
    template <typename T> T* find(const QString& name) const {
        return m_root ? m_root->findChild<T*>(name) : nullptr;
    }
    // Every item of type T under the root (visual children, at any depth) with this objectName.
    template <typename T> QList<T*> findItems(const QString& name) const {
        QList<T*> found;
        QList<QQuickItem*> queue{m_root};
        while (!queue.isEmpty()) {
            QQuickItem* item = queue.takeFirst();
            if (!item)
                continue;
            if (auto* match = qobject_cast<T*>(item); match && item->objectName() == name)
                found.append(match);
            queue.append(item->childItems());
        }
        return found;
    }
    // Lays out, renders and returns the window's picture.
    QImage grab();

    // Pixels of `image` inside `rect` darker than `threshold` (0..255 grey).
    static int inkPixels(const QImage& image, const QRect& rect, int threshold = 160);
    // The bounding box of dark pixels inside `rect`.
    static QRect inkBounds(const QImage& image, const QRect& rect, int threshold = 160);

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_root = nullptr;
    QString m_errors;
};
