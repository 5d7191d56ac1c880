// Renders every interface text and every Menk letter code in vertical columns and writes the
// picture to the build folder (mongol-gallery.png) for a person to read.
#include "MongolTestScene.h"

#include <QFile>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include "base/Strings.h"

#include "MongolText.h"

Q_IMPORT_QML_PLUGIN(MongolPlugin)

class TestMongolGallery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(MongolTestScene::init()); }

    void gallery() {
        QVariantList texts;
        for (const StringEntry& entry : Strings::mnCN())
            texts.append(QVariantMap{{"key", QString::fromUtf16(entry.key)},
                                     {"text", QString::fromUtf16(entry.text)}});
        QCOMPARE(texts.size(), 74);
        QVariantList letters;
        for (char16_t code = 0xE264; code <= 0xE34F; ++code)
            letters.append(
                QVariantMap{{"code", QString::number(code, 16).toUpper()}, {"text", QString(QChar(code))}});

        QFile qml(QStringLiteral(":/mongoltest/Gallery.qml"));
        QVERIFY(qml.open(QIODevice::ReadOnly));
        MongolTestScene scene;
        QVERIFY2(scene.load(qml.readAll(), {{"texts", texts}, {"letters", letters}}),
                 qPrintable(scene.errors()));
        const QImage image = scene.grab();
        QVERIFY(!image.isNull());
        const QString path = MongolTestScene::outputDir() + QStringLiteral("/mongol-gallery.png");
        QVERIFY(image.save(path));
        qInfo("gallery: %s (%dx%d)", qPrintable(path), image.width(), image.height());

        // Every text of the gallery draws ink inside its own box, and no column runs past it.
        const auto items = scene.findItems<MongolText>(QStringLiteral("gallery_text"));
        QCOMPARE(items.size(), texts.size());
        for (MongolText* item : items) {
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(MongolTestScene::inkPixels(image, box.toAlignedRect()) > 50, qPrintable(item->text()));
            QVERIFY2(item->implicitHeight() <= 330, qPrintable(item->text()));
        }
    }
};

QTEST_MAIN(TestMongolGallery)
#include "tst_mongol_gallery.moc"
