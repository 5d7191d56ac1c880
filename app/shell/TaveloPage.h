#pragma once

#include "kit/Navigator.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

// The named routes of the application.
class TaveloPage {
public:
    static const TaveloPage tabHome;
    static const TaveloPage tabSearch;
    static const TaveloPage tabMe;
    static const TaveloPage newSong;
    static const TaveloPage vip;
    static const TaveloPage vipSong;
    static const TaveloPage vipBuyList;
    static const TaveloPage singers;
    static const TaveloPage singer;
    static const TaveloPage albums;
    static const TaveloPage album;
    static const TaveloPage scanHelp;
    static const TaveloPage scanHelpNoTab;

    static const QList<TaveloPage>& values();

    const QString& path() const { return _path; }

    // Opens the route; a route that needs a signed-in user first asks for a sign-in and opens
    // only if the user is signed in when the sign-in dialog closes.
    QCoro::Task<> to(kit::RouteParameters parameters = {}) const;
    // Empties the navigation stack and opens the route.
    QCoro::Task<> offAll() const;
    // Closes this route's page for `parameters` if it is open anywhere on the stack.
    void close(const kit::RouteParameters& parameters) const;

    bool operator==(const TaveloPage& other) const { return _path == other._path; }

private:
    explicit TaveloPage(QString path)
        : _path(std::move(path)) {}
    QString _path;
};

// Route paths that need a signed-in user.
const QStringList& needLogin();

// The three main tabs of the navigation rail.
class TaveloTab {
public:
    static const TaveloTab home;
    static const TaveloTab search;
    static const TaveloTab me;

    // In rail order: sorted by the text "<position>-<path>".
    static QList<TaveloTab> values();

    int position() const { return _position; }
    const TaveloPage& page() const { return *_page; }
    // Translation key of the rail tooltip.
    const QString& tooltipKey() const { return _tooltipKey; }
    QString sortText() const;

    bool operator==(const TaveloTab& other) const { return _position == other._position; }

private:
    TaveloTab(int position, const TaveloPage* page, QString tooltipKey)
        : _position(position)
        , _page(page)
        , _tooltipKey(std::move(tooltipKey)) {}
    int _position;
    const TaveloPage* _page;
    QString _tooltipKey;
};
