#include "XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

struct XSession::Display {
    ::Display* handle = nullptr;
    ~Display() {
        if (handle)
            XCloseDisplay(handle);
    }
};

XSession::XSession()
    : _display(std::make_unique<Display>()) {}

XSession::~XSession() = default;

bool XSession::open(const QString& display) {
    _display->handle = XOpenDisplay(display.toLocal8Bit().constData());
    if (!_display->handle) {
        _error = QStringLiteral("cannot open display %1").arg(display);
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(_display->handle, &event, &error, &major, &minor)) {
        _error = QStringLiteral("the X server has no XTEST extension");
        return false;
    }
    return true;
}

bool XSession::click(QPoint screen) {
    ::Display* d = _display->handle;
    if (!d)
        return false;
    XTestFakeMotionEvent(d, -1, screen.x(), screen.y(), CurrentTime);
    XSync(d, False);
    // A pointer that arrives and presses at once is not how people click; hover handlers
    // see the pointer first.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    return true;
}

bool XSession::wheel(QPoint screen, int notches) {
    ::Display* d = _display->handle;
    if (!d)
        return false;
    XTestFakeMotionEvent(d, -1, screen.x(), screen.y(), CurrentTime);
    XSync(d, False);
    const unsigned int button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(d, button, True, CurrentTime);
        XTestFakeButtonEvent(d, button, False, CurrentTime);
        XSync(d, False);
    }
    return true;
}

QRect XSession::geometryOf(unsigned long window) {
    ::Display* d = _display->handle;
    XWindowAttributes attributes;
    if (!d || !window || !XGetWindowAttributes(d, window, &attributes))
        return {};
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(d, window, attributes.root, 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

unsigned long XSession::windowOf(qint64 pid) {
    ::Display* d = _display->handle;
    if (!d)
        return 0;
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data) {
            if (format == 32 && items == 1 && qint64(*reinterpret_cast<unsigned long*>(data)) == pid)
                found = children[i];
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}

QList<QImage> XSession::iconsOf(unsigned long window) {
    ::Display* d = _display->handle;
    const Atom iconAtom = d ? XInternAtom(d, "_NET_WM_ICON", True) : None;
    if (iconAtom == None || !window)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Up to 4 MiB of 32-bit items: more than any icon set a program would offer.
    if (XGetWindowProperty(d, window, iconAtom, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) != Success ||
        !data)
        return {};
    QList<QImage> icons;
    if (format == 32) {
        // Xlib hands 32-bit items over as longs: width, height, then ARGB pixels row by row.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        unsigned long at = 0;
        while (at + 2 <= items) {
            const unsigned long width = values[at], height = values[at + 1];
            at += 2;
            if (width == 0 || height == 0 || width > 1024 || height > 1024 || width * height > items - at)
                break;
            QImage image(int(width), int(height), QImage::Format_ARGB32);
            for (unsigned long y = 0; y < height; ++y) {
                for (unsigned long x = 0; x < width; ++x)
                    image.setPixel(int(x), int(y), uint(values[at + y * width + x] & 0xffffffffUL));
            }
            at += width * height;
            icons.append(image);
        }
    }
    XFree(data);
    return icons;
}

bool XSession::requestClose(unsigned long window) {
    ::Display* d = _display->handle;
    if (!d || !window)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(d, window, False, NoEventMask, &event) != 0;
    XSync(d, False);
    return sent;
}

QImage XSession::grab() {
    ::Display* d = _display->handle;
    if (!d)
        return {};
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, root, &attributes))
        return {};
    XImage* image = XGetImage(d, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage shot(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shot.scanLine(y));
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(int((pixel & image->red_mask) >> 16), int((pixel & image->green_mask) >> 8),
                           int(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return shot;
}
