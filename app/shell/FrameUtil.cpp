#include "shell/FrameUtil.h"

#include "base/HostConfig.h"
#include "base/UrlUtil.h"
#include "kit/Navigator.h"
#include "mongol/MongolIcons.h"
#include "shell/PlayingOpener.h"
#include "shell/TaveloPage.h"
#include "windowframe/WindowFrame.h"

#include <QLoggingCategory>

#include "shell/ShellLog.h"

FrameUtil::FrameUtil(WindowFrame* frame, QObject* parent)
    : QObject(parent)
    , _frame(frame) {
    connect(&kit::ServiceRegistry::current().get<kit::Navigator>(), &kit::Navigator::currentChanged, this,
            &FrameUtil::_followNavigator);
    _followNavigator();
}

int FrameUtil::tabForPath(const QString& path) {
    for (const TaveloTab& tab : TaveloTab::values()) {
        if (tab.page().path() == path)
            return tab.position();
    }
    return -1;
}

void FrameUtil::_followNavigator() {
    const int tab = tabForPath(kit::ServiceRegistry::current().get<kit::Navigator>().currentPath());
    if (tab == _currentTab)
        return;
    _currentTab = tab;
    emit currentTabChanged();
}

QVariantList FrameUtil::tabs() {
    QVariantList result;
    for (const TaveloTab& tab : TaveloTab::values()) {
        const char16_t icon = tab == TaveloTab::home     ? mongol::icons::home
                              : tab == TaveloTab::search ? mongol::icons::search
                                                         : mongol::icons::person;
        result.append(QVariantMap{{QStringLiteral("position"), tab.position()},
                                  {QStringLiteral("tooltipKey"), tab.tooltipKey()},
                                  {QStringLiteral("icon"), QString(QChar(icon))},
                                  {QStringLiteral("isMe"), tab == TaveloTab::me}});
    }
    return result;
}

void FrameUtil::onDestinationClick(int index) {
    for (const TaveloTab& tab : TaveloTab::values()) {
        if (tab.position() == index) {
            _onTabClick(tab);
            return;
        }
    }
}

void FrameUtil::_onTabClick(const TaveloTab& tab) {
    // Runs on by itself: the sign-in guard may wait for its dialog.
    tab.page().to();
}

void FrameUtil::openHelp() {
    UrlUtil::openWeb(HostConfig::webUrl(QStringLiteral("/help")));
}

void FrameUtil::openPlaying() {
    if (PlayingOpener* opener = kit::ServiceRegistry::current().find<PlayingOpener>())
        opener->openPlaying();
    else
        qCInfo(lcShell) << "the playing page is not available yet";
}

void FrameUtil::setPlayingBar(const QUrl& component) {
    if (component == _playingBar)
        return;
    _playingBar = component;
    emit playingBarChanged();
}

void FrameUtil::onTitleDrag(bool active) {
    if (active && _frame)
        _frame->startDrag();
}
