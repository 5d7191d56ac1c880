#include "MongolTestScene.h"

#include "MongolFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

bool MongolTestScene::init() {
    return mongol::loadFonts();
}

QString MongolTestScene::outputDir() {
    const QString dir = qEnvironmentVariable("TAVELO_BUILD_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
}

bool MongolTestScene::load(const QByteArray& qml, const QVariantMap& properties) {
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_window = std::make_unique<QQuickWindow>();
    m_window->setColor(Qt::white);
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/mongoltest/Scene.qml")));
    QElapsedTimer waited; // modules with QML files may load asynchronously
    waited.start();
    while (component.isLoading() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!component.isReady()) { // creating from a component that is not ready crashes in Qt 6.4
        m_errors = component.errorString();
        qWarning("%s", qPrintable(m_errors));
        return false;
    }
    QObject* object = component.createWithInitialProperties(properties);
    m_root = qobject_cast<QQuickItem*>(object);
    if (!m_root) {
        m_errors = component.errorString();
        delete object;
        return false;
    }
    m_root->setParent(m_window.get());
    m_root->setParentItem(m_window->contentItem());
    m_window->resize(qMax(1, int(std::ceil(m_root->width()))), qMax(1, int(std::ceil(m_root->height()))));
    m_window->show();
    return true;
}

QImage MongolTestScene::grab() {
    QCoreApplication::processEvents();
    m_window->resize(qMax(1, int(std::ceil(m_root->width()))), qMax(1, int(std::ceil(m_root->height()))));
    return m_window->grabWindow();
}

int MongolTestScene::inkPixels(const QImage& image, const QRect& rect, int threshold) {
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                ++count;
    return count;
}

QRect MongolTestScene::inkBounds(const QImage& image, const QRect& rect, int threshold) {
    QRect bounds;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}
