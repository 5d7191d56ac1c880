#pragma once

#include "ime/core/MongolCandidateLogic.h"

#include <QFont>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace ime {

// The candidate bar of a Mongolian layout: the engine's candidate logic, and the floating panel
// that shows it — beside the caret for the physical keyboard (the hard panel, ten candidates a
// page), above the on-screen keys otherwise (the soft panel, every candidate in one strip).
// Positions are window coordinates; QML draws the panel from these properties.
class MongolCandidate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the Mongolian layout")
    Q_PROPERTY(bool shown READ isShown NOTIFY panelChanged)
    Q_PROPERTY(bool soft READ softMode NOTIFY panelChanged)
    Q_PROPERTY(QString pendingText READ pendingText NOTIFY panelChanged)
    // Hard panel: "1. word" … for the page shown; soft panel: every candidate.
    Q_PROPERTY(QStringList cells READ cells NOTIFY panelChanged)
    Q_PROPERTY(QRectF panelRect READ panelRect NOTIFY panelChanged)
    Q_PROPERTY(double pendingHeight READ pendingHeight NOTIFY panelChanged)
    Q_PROPERTY(QFont pendingFont READ pendingFont CONSTANT)
    Q_PROPERTY(QFont cellFont READ cellFont CONSTANT)

public:
    using InsertCallback = std::function<void(const QString&)>;
    using KeyboardTop = std::function<double()>;
    using WindowSize = std::function<QSizeF()>;

    MongolCandidate(std::unique_ptr<MenkLayoutConverter> converter, InsertCallback onInsert,
                    KeyboardTop keyboardTop, WindowSize windowSize, QObject* parent = nullptr);

    std::optional<QString> convertInsert(const QString& text) { return _logic.convertInsert(text); }
    bool backspace() { return _logic.backspace(); }
    void dismiss() { _logic.dismiss(); }
    const MongolCandidateLogic& logic() const { return _logic; }

    void setCaretPoint(QPointF point);
    void setCaretSize(double size);
    void setSoftMode(bool soft);
    QPointF caretPoint() const { return _caretPoint; }
    double caretSize() const { return _caretSize; }
    bool softMode() const { return _softMode; }

    bool isShown() const { return _logic.isShown(); }
    QString pendingText() const { return _logic.layoutText(); }
    QStringList cells() const;
    QRectF panelRect() const;
    double pendingHeight() const;
    QFont pendingFont() const;
    QFont cellFont() const;

    // A tap on cell `index` of the panel shown (an index into cells()).
    Q_INVOKABLE void tapCell(int index);

signals:
    void panelChanged();

private:
    MongolCandidateLogic _logic;
    InsertCallback _onInsert;
    KeyboardTop _keyboardTop;
    WindowSize _windowSize;
    QPointF _caretPoint;
    double _caretSize = 0;
    bool _softMode = false;
};

} // namespace ime
