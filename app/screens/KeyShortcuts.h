#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class FrameUtil;
class MenkExport;
class PlayService;
class QKeyEvent;
class QQuickItem;
class QQuickWindow;

namespace kit {
class Navigator;
}

// The window's keyboard habits, as desktop players have them: Space plays or pauses,
// Ctrl+Right/Ctrl+Left the next/previous song, Right/Left seek 5 s, Ctrl+Up/Ctrl+Down the
// volume, Ctrl+F the search page with its field focused, Ctrl+C copies what the focused item
// offers (its `copyText`). A text field with the focus keeps every key; a focused button keeps
// Space and Enter, a focused slider its arrows; an open dialog keeps everything but Ctrl+C.
// Escape and the back inputs are not handled here. Installed on the window by the root.
class KeyShortcuts : public QObject {
    Q_OBJECT

public:
    static constexpr double volumeStep = 0.05;
    static constexpr int seekStepSeconds = 5;

    KeyShortcuts(QQuickWindow& window, PlayService& service, FrameUtil& frame, kit::Navigator& navigator,
                 const MenkExport& exporter, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _handle(const QKeyEvent& key);
    bool _copyFocused() const;
    void _openSearch();
    void _focusSearchField();
    void _seekBy(int seconds);
    void _changeVolume(double step);

    QQuickWindow& _window;
    PlayService& _service;
    FrameUtil& _frame;
    kit::Navigator& _navigator;
    const MenkExport& _exporter;
    // Looks for the search page's field until the page is built.
    QTimer _searchFocus;
    int _searchFocusTries = 0;
};
