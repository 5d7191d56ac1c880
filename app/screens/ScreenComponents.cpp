#include "screens/ScreenComponents.h"

#include <QString>

namespace {

const char* fileOf(ScreenComponent component) {
    switch (component) {
    case ScreenComponent::Home:
        return "Home.qml";
    case ScreenComponent::Search:
        return "Search.qml";
    case ScreenComponent::Me:
        return "Me.qml";
    case ScreenComponent::NewSongs:
        return "NewSongs.qml";
    case ScreenComponent::Vip:
        return "Vip.qml";
    case ScreenComponent::VipSong:
        return "VipSong.qml";
    case ScreenComponent::VipBuyList:
        return "VipBuyList.qml";
    case ScreenComponent::Singers:
        return "Singers.qml";
    case ScreenComponent::Singer:
        return "Singer.qml";
    case ScreenComponent::Albums:
        return "Albums.qml";
    case ScreenComponent::Album:
        return "Album.qml";
    case ScreenComponent::ScanHelp:
        return "ScanHelp.qml";
    case ScreenComponent::Login:
        return "Login.qml";
    case ScreenComponent::Share:
        return "Share.qml";
    case ScreenComponent::Update:
        return "Update.qml";
    case ScreenComponent::CreateAlbum:
        return "CreateAlbum.qml";
    case ScreenComponent::PlayingPage:
        return "PlayingPage.qml";
    case ScreenComponent::PlayingBar:
        return "PlayingBar.qml";
    }
    return "";
}

} // namespace

QUrl screenComponent(ScreenComponent component) {
    // The module's resource prefix (qt_add_qml_module's RESOURCE_PREFIX) and its URI as a path.
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavelo/Screens/") + QLatin1String(fileOf(component)));
}
