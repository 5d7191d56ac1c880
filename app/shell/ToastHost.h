#pragma once

#include <QAbstractListModel>
#include <QEasingCurve>
#include <QTimer>

#include <functional>

// The toasts on screen, oldest first (so a new toast is drawn over the older ones). Each one
// fades in over 250 ms, stays until 2300 ms after it was shown, then fades out over 250 ms and
// goes. Opacity is worked out here from a clock, so the timing is the same whatever draws it
// and tests can drive the clock by hand. Made and registered by the root; QML reaches it through
// ShellQmlSingletons.h.
class ToastHost : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr qint64 visibleMs = 2300;
    static constexpr qint64 fadeMs = 250;

    enum Role { MessageRole = Qt::UserRole + 1, OpacityRole, SerialRole };

    struct Toast {
        quint64 serial = 0;
        QString message;
        qint64 shownAt = 0;
        qreal opacity = 0;
    };

    explicit ToastHost(QObject* parent = nullptr);

    void show(const QString& message);
    // Brings every toast to the clock's time: new opacities, finished toasts removed.
    void advance();
    // Opacity of a toast `elapsed` ms after it was shown (0 once it has gone).
    static qreal opacityAt(qint64 elapsed);

    int count() const { return int(_toasts.size()); }
    const QList<Toast>& toasts() const { return _toasts; }

    // Milliseconds from any fixed origin. Tests install their own.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    qint64 _now() const;

    QList<Toast> _toasts;
    quint64 _nextSerial = 1;
    Clock _clock;
    // Runs only while toasts are on screen: one step per frame for the fades.
    QTimer _ticker;
};
