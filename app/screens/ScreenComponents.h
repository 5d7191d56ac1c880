#pragma once

#include <QUrl>

// The screens' QML components that code opens: the route pages, the dialogs and the playing
// bar. Each is named here once; whoever opens one asks for it by this name.
enum class ScreenComponent {
    // Pages of the routes.
    Home,
    Search,
    Me,
    NewSongs,
    Vip,
    VipSong,
    VipBuyList,
    Singers,
    Singer,
    Albums,
    Album,
    ScanHelp,
    // Dialogs and what the frame holds.
    Login,
    Share,
    Update,
    CreateAlbum,
    PlayingPage,
    PlayingBar,
};

// Where the component's file is in the Tavelo.Screens module.
QUrl screenComponent(ScreenComponent component);
