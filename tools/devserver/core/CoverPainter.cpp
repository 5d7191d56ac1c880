#include "CoverPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

namespace CoverPainter {
namespace {

QColor hue(int seed, int offset, int saturation, int value) {
    return QColor::fromHsv((seed * 47 + offset) % 360, saturation, value);
}

void background(QPainter& p, QSize size, int seed) {
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, hue(seed, 0, 150, 230));
    gradient.setColorAt(1, hue(seed, 60, 200, 120));
    p.fillRect(QRect(QPoint(0, 0), size), gradient);
}

void sun(QPainter& p, QSize size, QRandomGenerator& random, int seed) {
    const QPointF centre(size.width() * (0.3 + 0.4 * random.generateDouble()), size.height() * 0.4);
    const double radius = qMin(size.width(), size.height()) * (0.15 + 0.15 * random.generateDouble());
    QRadialGradient glow(centre, radius * 2.2);
    glow.setColorAt(0, hue(seed, 180, 60, 255));
    glow.setColorAt(1, Qt::transparent);
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, radius * 2.2, radius * 2.2);
    p.setBrush(hue(seed, 200, 90, 250));
    p.drawEllipse(centre, radius, radius);
}

void hills(QPainter& p, QSize size, QRandomGenerator& random, int seed) {
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath path;
        const double base = size.height() * (0.55 + 0.13 * layer);
        path.moveTo(0, size.height());
        path.lineTo(0, base);
        const int peaks = 2 + random.bounded(3);
        for (int i = 1; i <= peaks * 2; ++i) {
            const double x = size.width() * i / (peaks * 2.0);
            const double y = base - (i % 2 ? size.height() * (0.08 + 0.12 * random.generateDouble()) : 0);
            path.quadTo(x - size.width() / (peaks * 4.0), y, x, y);
        }
        path.lineTo(size.width(), size.height());
        path.closeSubpath();
        p.setBrush(hue(seed, 100 + layer * 15, 120 + layer * 30, 160 - layer * 40));
        p.setPen(Qt::NoPen);
        p.drawPath(path);
    }
}

void waves(QPainter& p, QSize size, QRandomGenerator& random, int seed) {
    const int count = 5 + random.bounded(5);
    for (int i = 0; i < count; ++i) {
        QPainterPath path;
        const double y0 = size.height() * (i + 1) / (count + 1.0);
        const double amplitude = size.height() * 0.04 * (1 + random.generateDouble());
        const double period = size.width() / (1.0 + random.bounded(3));
        path.moveTo(0, y0);
        for (int x = 0; x <= size.width(); x += 4)
            path.lineTo(x, y0 + amplitude * std::sin(x / period * 6.283 + i));
        p.setPen(QPen(hue(seed, 150 + i * 20, 80, 255), qMax(2, size.height() / 60)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
}

void stars(QPainter& p, QSize size, QRandomGenerator& random, int seed) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        const double r = 1 + random.bounded(4) * qMin(size.width(), size.height()) / 300.0;
        p.setBrush(hue(seed, random.bounded(60), 30, 255));
        p.drawEllipse(QPointF(random.bounded(size.width()), random.bounded(size.height())), r, r);
    }
    p.setBrush(hue(seed, 210, 40, 255));
    const QPointF moon(size.width() * 0.7, size.height() * 0.3);
    const double radius = qMin(size.width(), size.height()) * 0.14;
    p.drawEllipse(moon, radius, radius);
    p.setBrush(hue(seed, 60, 200, 120));
    p.drawEllipse(moon + QPointF(radius * 0.4, -radius * 0.2), radius, radius);
}

void person(QPainter& p, QSize size, int seed) {
    p.setPen(Qt::NoPen);
    p.setBrush(hue(seed, 30, 40, 250));
    const double w = size.width();
    const double h = size.height();
    p.drawEllipse(QPointF(w / 2, h * 0.38), w * 0.18, w * 0.18);
    p.drawEllipse(QPointF(w / 2, h * 1.02), w * 0.38, h * 0.42);
}

void phone(QPainter& p, QSize size, QRectF* screen) {
    const QRectF body(size.width() * 0.2, size.height() * 0.08, size.width() * 0.6, size.height() * 0.84);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 44, 52));
    p.drawRoundedRect(body, size.width() * 0.06, size.width() * 0.06);
    *screen =
        body.adjusted(size.width() * 0.03, size.height() * 0.05, -size.width() * 0.03, -size.height() * 0.05);
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(*screen);
}

void codeGrid(QPainter& p, const QRectF& area, int seed) {
    QRandomGenerator random{quint32(seed)};
    const int cells = 21;
    const double cell = qMin(area.width(), area.height()) / cells;
    const QPointF origin(area.center().x() - cell * cells / 2, area.center().y() - cell * cells / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            const bool finder = (x < 7 && y < 7) || (x >= cells - 7 && y < 7) || (x < 7 && y >= cells - 7);
            bool dark = random.bounded(2) == 1;
            if (finder) {
                const int fx = x < 7 ? x : x - (cells - 7);
                const int fy = y < 7 ? y : y - (cells - 7);
                dark = fx == 0 || fy == 0 || fx == 6 || fy == 6 || (fx >= 2 && fx <= 4 && fy >= 2 && fy <= 4);
            }
            if (dark)
                p.drawRect(QRectF(origin.x() + x * cell, origin.y() + y * cell, cell, cell));
        }
    }
}

} // namespace

QImage paint(Kind kind, int seed, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(quint32(seed * 2654435761u + int(kind)));
    background(p, size, seed);
    switch (kind) {
    case Kind::Avatar:
    case Kind::Singer:
        if (kind == Kind::Singer)
            waves(p, size, random, seed);
        person(p, size, seed);
        break;
    case Kind::Banner:
        sun(p, size, random, seed);
        hills(p, size, random, seed);
        break;
    case Kind::Album:
    case Kind::Backdrop:
        switch (seed % 4) {
        case 0:
            sun(p, size, random, seed);
            hills(p, size, random, seed);
            break;
        case 1:
            waves(p, size, random, seed);
            break;
        case 2:
            stars(p, size, random, seed);
            break;
        default:
            sun(p, size, random, seed);
            waves(p, size, random, seed);
            break;
        }
        break;
    }
    return image;
}

QImage scanHelp(int step, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(236, 240, 245));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF screen;
    phone(p, size, &screen);
    if (step == 0) {
        // The app's home: a header bar and rows of list items.
        p.setBrush(QColor(33, 110, 220));
        p.drawRect(QRectF(screen.left(), screen.top(), screen.width(), screen.height() * 0.1));
        p.setBrush(QColor(200, 205, 215));
        for (int i = 0; i < 6; ++i)
            p.drawRoundedRect(QRectF(screen.left() + 10, screen.top() + screen.height() * (0.15 + i * 0.13),
                                     screen.width() - 20, screen.height() * 0.09),
                              6, 6);
    } else if (step == 1) {
        codeGrid(p, screen.adjusted(20, 60, -20, -60), 7);
        p.setPen(QPen(QColor(33, 110, 220), 6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(screen.adjusted(12, 50, -12, -50));
    } else {
        p.setPen(QPen(QColor(40, 170, 90), qMax(6, size.width() / 30), Qt::SolidLine, Qt::RoundCap));
        const QPointF c = screen.center();
        const double s = screen.width() * 0.25;
        p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() - s * 0.2, c.y() + s * 0.8));
        p.drawLine(QPointF(c.x() - s * 0.2, c.y() + s * 0.8), QPointF(c.x() + s, c.y() - s * 0.8));
    }
    return image;
}

} // namespace CoverPainter
