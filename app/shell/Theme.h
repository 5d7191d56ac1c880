#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The light theme (there is no dark one): colours, fonts and the few rules every view follows.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor onBackground MEMBER onBackground CONSTANT)
    Q_PROPERTY(QColor pageBackground MEMBER pageBackground CONSTANT)
    Q_PROPERTY(QColor appBarBackground MEMBER appBarBackground CONSTANT)
    Q_PROPERTY(QColor appBarForeground MEMBER appBarForeground CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
    Q_PROPERTY(QStringList fontFallbacks MEMBER fontFallbacks CONSTANT)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight CONSTANT)
    Q_PROPERTY(qreal sliderTrackHeight MEMBER sliderTrackHeight CONSTANT)
    Q_PROPERTY(qreal sliderThumbRadius MEMBER sliderThumbRadius CONSTANT)

public:
    explicit Theme(QObject* parent = nullptr);

    QColor primary = QColor::fromRgba(0xFF00A6A3u);
    QColor onPrimary{Qt::white};
    QColor secondary = QColor::fromRgba(0x00000000u);
    QColor onSecondary = QColor::fromRgba(0xFF00A6A3u);
    QColor error = QColor::fromRgba(0xFFFF5252u);
    QColor onError{Qt::white};
    QColor surface = QColor::fromRgba(0xFFFAFAFAu);
    QColor onSurface{Qt::black};
    QColor background{Qt::white};
    QColor onBackground{Qt::black};
    QColor pageBackground{Qt::white};
    QColor appBarBackground = QColor::fromRgba(0xFFFAFAFAu);
    QColor appBarForeground{Qt::black};
    QString fontFamily = QStringLiteral("OnonSans");
    QStringList fontFallbacks{QStringLiteral("NotoSansSCSubset")};
    qreal lineHeight = 1.0;
    qreal sliderTrackHeight = 2.0;
    qreal sliderThumbRadius = 5.0;
};
