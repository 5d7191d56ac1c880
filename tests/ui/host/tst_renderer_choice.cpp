// Which renderer the window draws with: what the environment settles on its own, what the X
// server's extensions tell, and which OpenGL renderers draw on the processor.
#include "RendererChoice.h"

#include <QTest>

using renderer::Ask;
using renderer::Choice;

Q_DECLARE_METATYPE(renderer::Ask)
Q_DECLARE_METATYPE(renderer::Choice)

class TestRendererChoice : public QObject {
    Q_OBJECT

private slots:
    void fromEnvironment_data() {
        QTest::addColumn<QString>("quickBackend");
        QTest::addColumn<QString>("rhiBackend");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("mesaSoftware");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<bool>("warns"); // the log says TAVELO_RENDERER is not understood

        const QString none;
        const QString xcb = QStringLiteral("xcb");
        QTest::newRow("X11 desktop: the server decides")
            << none << none << none << none << xcb << Choice::asConfigured << Ask::x11Server << false;
        QTest::newRow("Wayland: the driver decides")
            << none << none << none << none << QStringLiteral("wayland") << Choice::asConfigured
            << Ask::openGLDriver << false;
        QTest::newRow("Wayland over EGL") << none << none << none << none << QStringLiteral("wayland-egl")
                                          << Choice::asConfigured << Ask::openGLDriver << false;
        QTest::newRow("offscreen: as Qt does") << none << none << none << none << QStringLiteral("offscreen")
                                               << Choice::asConfigured << Ask::nothing << false;
        QTest::newRow("Qt told software") << QStringLiteral("software") << none << none << none << xcb
                                          << Choice::asConfigured << Ask::nothing << false;
        QTest::newRow("Qt told OpenGL") << none << QStringLiteral("opengl") << none << none << xcb
                                        << Choice::asConfigured << Ask::nothing << false;
        QTest::newRow("Qt's variable wins over ours")
            << none << QStringLiteral("opengl") << QStringLiteral("software") << none << xcb
            << Choice::asConfigured << Ask::nothing << false;
        QTest::newRow("ours: software")
            << none << none << QStringLiteral("software") << none << QStringLiteral("offscreen")
            << Choice::software << Ask::nothing << false;
        QTest::newRow("ours: OpenGL, even where Mesa draws on the processor")
            << none << none << QStringLiteral(" OpenGL ") << QStringLiteral("1") << xcb
            << Choice::asConfigured << Ask::nothing << false;
        QTest::newRow("ours: auto") << none << none << QStringLiteral("auto") << none << xcb
                                    << Choice::asConfigured << Ask::x11Server << false;
        QTest::newRow("ours: unknown, as auto") << none << none << QStringLiteral("vulkan") << none << xcb
                                                << Choice::asConfigured << Ask::x11Server << true;
        QTest::newRow("Mesa told software") << none << none << none << QStringLiteral("1") << xcb
                                            << Choice::software << Ask::nothing << false;
        QTest::newRow("Mesa told 'true'") << none << none << none << QStringLiteral("true") << xcb
                                          << Choice::software << Ask::nothing << false;
        QTest::newRow("Mesa told not to") << none << none << none << QStringLiteral("0") << xcb
                                          << Choice::asConfigured << Ask::x11Server << false;
        QTest::newRow("Mesa told 'false'") << none << none << none << QStringLiteral("false") << xcb
                                           << Choice::asConfigured << Ask::x11Server << false;
    }

    void fromEnvironment() {
        QFETCH(QString, quickBackend);
        QFETCH(QString, rhiBackend);
        QFETCH(QString, own);
        QFETCH(QString, mesaSoftware);
        QFETCH(QString, platform);
        QFETCH(Choice, choice);
        QFETCH(Ask, ask);
        QFETCH(bool, warns);
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("TAVELO_RENDERER is")));
        Ask asked = Ask::openGLDriver;
        QCOMPARE(renderer::fromEnvironment({quickBackend, rhiBackend, own, mesaSoftware, platform}, &asked),
                 choice);
        QCOMPARE(asked, ask);
    }

    void fromX11Extensions_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<Ask>("ask");

        // Xvfb, Xvnc, xrdp: GLX, but no direct rendering.
        QTest::newRow("virtual X server")
            << QStringList{QStringLiteral("GLX"), QStringLiteral("Present"), QStringLiteral("MIT-SHM")}
            << Choice::software << Ask::nothing;
        QTest::newRow("nothing at all") << QStringList() << Choice::software << Ask::nothing;
        QTest::newRow("DRI3: a device, maybe virtual")
            << QStringList{QStringLiteral("GLX"), QStringLiteral("DRI3")} << Choice::asConfigured
            << Ask::openGLDriver;
        QTest::newRow("DRI2 only") << QStringList{QStringLiteral("DRI2")} << Choice::asConfigured
                                   << Ask::openGLDriver;
        QTest::newRow("the proprietary driver")
            << QStringList{QStringLiteral("NV-GLX"), QStringLiteral("GLX")} << Choice::asConfigured
            << Ask::openGLDriver;
    }

    void fromX11Extensions() {
        QFETCH(QStringList, present);
        QFETCH(Choice, choice);
        QFETCH(Ask, ask);
        Ask asked = Ask::x11Server;
        QCOMPARE(renderer::fromX11Extensions(present, &asked), choice);
        QCOMPARE(asked, ask);
    }

    void softwareRasterisers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("software");

        QTest::newRow("llvmpipe") << QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("old llvmpipe")
            << QStringLiteral("Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)") << true;
        QTest::newRow("softpipe") << QStringLiteral("softpipe") << true;
        QTest::newRow("classic swrast") << QStringLiteral("Mesa DRI swrast") << true;
        QTest::newRow("software rasterizer") << QStringLiteral("Software Rasterizer") << true;
        // Hardware whose driver also names LLVM.
        QTest::newRow("Radeon") << QStringLiteral(
                                       "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)")
                                << false;
        QTest::newRow("VMware SVGA") << QStringLiteral("SVGA3D; build: RELEASE;  LLVM;") << false;
        QTest::newRow("Intel") << QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        QTest::newRow("NVIDIA") << QStringLiteral("NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2") << false;
        QTest::newRow("virgl") << QStringLiteral("virgl (Mesa Intel(R) Xe Graphics (TGL GT2))") << false;
    }

    void softwareRasterisers() {
        QFETCH(QString, name);
        QFETCH(bool, software);
        QCOMPARE(renderer::isSoftwareRasteriser(name), software);
    }
};

QTEST_APPLESS_MAIN(TestRendererChoice)
#include "tst_renderer_choice.moc"
