#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>

class TaveloTab;
class WindowFrame;

// What the page frame does: which rail destination is current, the rail's clicks, the help
// button and the current song's cover. Made and registered by the root; QML reaches it through
// ShellQmlSingletons.h.
class FrameUtil : public QObject {
    Q_OBJECT
    // Position of the tab whose page is on top, -1 on every other page.
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)
    // The rail's destinations in rail order: {position, tooltipKey, icon, isMe}.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    // The playing bar drawn at the bottom of the frame (empty until the playback screens set it).
    Q_PROPERTY(QUrl playingBar READ playingBar NOTIFY playingBarChanged)

public:
    // `frame` is the window the title strip drags (none: the drag does nothing).
    explicit FrameUtil(WindowFrame* frame, QObject* parent = nullptr);

    int currentTab() const { return _currentTab; }
    static QVariantList tabs();
    // The tab shown as current for a route path (-1: none).
    static int tabForPath(const QString& path);

    // Destination `index` of the rail: the tab at that position, if any.
    Q_INVOKABLE void onDestinationClick(int index);
    // The service's help pages in the browser.
    Q_INVOKABLE void openHelp();
    // The current song's cover: opens the playing page through the registered PlayingOpener.
    Q_INVOKABLE void openPlaying();

    // The title strip's drag area: a drag that begins moves the window.
    Q_INVOKABLE void onTitleDrag(bool active);

    // The playing bar is set by the playback screens.
    QUrl playingBar() const { return _playingBar; }
    void setPlayingBar(const QUrl& component);

signals:
    void currentTabChanged();
    void playingBarChanged();

private:
    void _followNavigator();
    // Opens the tab's page; the Me tab asks for a sign-in first.
    static void _onTabClick(const TaveloTab& tab);

    QPointer<WindowFrame> _frame;
    int _currentTab = -1;
    QUrl _playingBar;
};
