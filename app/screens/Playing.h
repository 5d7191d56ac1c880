#pragma once

#include "shell/PlayingOpener.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>

class PlayingController;

namespace kit {
class Navigator;
}

// Opens and closes the playing page, a full-window layer over the application, and tells
// whether it is open. One lives for the whole process, made by the root; the views' `Playing`
// is that one (ScreensQmlSingletons.h). It owns the page's controller while the page is open.
//
// It is the frame's PlayingOpener: the rail's song picture and the playing bar's cover both open
// the page through FrameUtil.openPlaying().
class Playing : public QObject, public PlayingOpener {
    Q_OBJECT
    // True from the moment the page is asked to open until it has slid away (or is asked to).
    Q_PROPERTY(bool playingShowing READ playingShowing NOTIFY playingShowingChanged)

public:
    using ControllerFactory = std::function<std::unique_ptr<PlayingController>()>;

    // The page opens as a dialog of `navigator`; `makeController` makes its controller each
    // time it opens (the root's knows the play service, which may not exist before then).
    Playing(kit::Navigator& navigator, ControllerFactory makeController, QObject* parent = nullptr);
    ~Playing() override;

    bool playingShowing() const { return _playingShowing; }
    // The open page's controller; null while the page is closed.
    PlayingController* controller() const { return _controller.get(); }

    // Opens the page; while it (or any dialog) is open, slides it away instead.
    void show();
    void openPlaying() override { show(); }

signals:
    void playingShowingChanged();

private:
    QCoro::Task<> _open();
    // Slides the open page away.
    void _collapse();
    void _setPlayingShowing(bool showing);

    kit::Navigator& _navigator;
    ControllerFactory _makeController;
    std::unique_ptr<PlayingController> _controller;
    bool _playingShowing = false;
};
