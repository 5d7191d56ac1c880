#pragma once

#include "kit/ServiceRegistry.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace kit {

using RouteParameters = QMap<QString, QString>;

// One named route: its page component and the binding that registers the page's controller.
struct RoutePage {
    QString path;
    QUrl component;
    // Runs when the route is opened, inside the route's registry scope.
    std::function<void(const RouteParameters&)> binding;
    // The controller handed to the page as its `controller` property (looked up after the binding ran).
    std::function<QObject*(const RouteParameters&)> controller;
    // Shown inside the page frame with the navigation rail (false: the page stands alone).
    bool framed = true;
};

// How a dialog's barrier looks, how the dialog comes in, and what the user's Escape and back
// inputs do to it while it is the top-most dialog.
struct DialogLook {
    // Opacity of the black barrier behind the dialog.
    qreal barrierOpacity = 0.4;
    // The barrier and the dialog fade in together over this time (0: at once).
    int fadeInMs = 0;
    // Whether Escape closes the dialog (with no value); unset: whenever a click on its barrier
    // would. A dialog that must be answered sets false.
    std::optional<bool> escapeCloses = std::nullopt;
    // Runs instead of closing on Escape: a dialog that leaves in its own way (a page that slides
    // away first) closes itself once it has.
    std::function<void()> onEscape = {};
    // The back inputs (the mouse's back button, Alt+Left) do what Escape does: a dialog that
    // stands in for a page.
    bool closesOnBack = false;
};

class DialogWaiter;

// One dialog as its opener holds it: to wait for the value it is closed with, and to close that
// very dialog, wherever it is among the open ones.
class DialogHandle {
public:
    DialogHandle() = default;

    bool isOpen() const;
    // Completes with the value the dialog is closed with (null when dismissed); at once when it
    // is closed already.
    QCoro::Task<QVariant> result() const;

private:
    friend class Navigator;
    explicit DialogHandle(std::shared_ptr<DialogWaiter> waiter)
        : _waiter(std::move(waiter)) {}
    std::shared_ptr<DialogWaiter> _waiter;
};

// Named routes with query parameters, a page stack, modal dialogs with a result value, and an
// overlay layer for toasts and floating panels. It keeps its state without a window (tests), and
// draws into the two items that the root attaches.
//
// The composition root makes one per run and registers it; the views' `Navigator` singleton is
// that instance. Each route's controllers live in a scope of the registry it is given.
class Navigator : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY currentChanged)
    Q_PROPERTY(bool currentFramed READ currentFramed NOTIFY currentChanged)
    Q_PROPERTY(int depth READ depth NOTIFY currentChanged)
    // There is a page below the current one to return to.
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY currentChanged)
    Q_PROPERTY(int dialogCount READ dialogCount NOTIFY dialogsChanged)

public:
    struct Route {
        QString name; // path with its query, e.g. /singer?id=5
        QString path;
        RouteParameters parameters;
        const RoutePage* page = nullptr;
        ServiceRegistry::ScopeId scope = ServiceRegistry::noScope;
        QPointer<QQuickItem> item;
    };

    // No default constructor: QML would then make a navigator of its own instead of asking create().
    explicit Navigator(ServiceRegistry& registry, QObject* parent = nullptr);

    // The views' navigator: the one registered in the current registry.
    static Navigator* create(QQmlEngine*, QJSEngine*);

    void setPages(std::vector<RoutePage> pages);
    const RoutePage* pageFor(const QString& path) const;

    // Opens a route by name ("/singer?id=5") or by path and parameters. False when no such route.
    // A route of the same name that is already on the stack is moved to the top, page and
    // controller as they are: the current one stays, without a reload.
    Q_INVOKABLE bool push(const QString& name);
    bool push(const QString& path, const RouteParameters& parameters);
    // Opens a route like push, except that a route already on the stack is returned to: the pages
    // above it close, and the order of the rest stays as it was (the rail's tabs).
    bool returnTo(const QString& path, const RouteParameters& parameters = {});
    // Empties the stack (and closes open dialogs), then opens the route.
    bool offAll(const QString& name);
    // Closes the page of route `name` wherever it is on the stack (its thing is gone, e.g. a
    // deleted album). The bottom page stays. False when it is not open.
    bool close(const QString& name);
    // Closes the top dialog with `result`, else pops the top page. False when there is nothing to pop.
    Q_INVOKABLE bool back(const QVariant& result = {});

    // The user's "back": pops the top page, but only while no dialog is open. False when
    // nothing was popped.
    Q_INVOKABLE bool backPage();

    // Shows a modal dialog and completes with the value it is closed with (null when dismissed).
    QCoro::Task<QVariant> dialog(const QUrl& component, const QVariantMap& properties = {},
                                 bool barrierDismissible = true, DialogLook look = {});
    // Shows a modal dialog; the handle waits for it and closes it.
    DialogHandle openDialog(const QUrl& component, const QVariantMap& properties = {},
                            bool barrierDismissible = true, DialogLook look = {});
    // Closes the top dialog with a value.
    Q_INVOKABLE void closeDialog(const QVariant& result = {});
    // Closes the dialog of `handle` with a value, whether or not others were opened above it.
    // False when it is closed already.
    bool closeDialog(const DialogHandle& handle, const QVariant& result = {});
    // The barrier behind the top dialog was clicked.
    Q_INVOKABLE void barrierTapped();

    // The user's Escape: the top dialog does what its look says. False when there is no dialog
    // or it stays.
    bool escape();
    // The user's back inputs: with no dialog open, the previous page; with the top dialog one
    // that closes on back, what Escape does to it. False when nothing happened.
    bool backInput();

    // The root hands over where pages and overlays are drawn.
    Q_INVOKABLE void attach(QQuickItem* pageHost, QQuickItem* overlayHost);
    QQuickItem* overlayHost() const { return _overlayHost; }
    QQuickItem* pageHost() const { return _pageHost; }

    QString currentPath() const;
    QString currentName() const;
    bool currentFramed() const;
    int depth() const { return int(_stack.size()); }
    bool canGoBack() const { return _stack.size() > 1; }
    int dialogCount() const { return int(_dialogs.size()); }
    const std::vector<Route>& stack() const { return _stack; }
    QStringList names() const;

    // Forgets everything (tests).
    void reset();

    static QString routeName(const QString& path, const RouteParameters& parameters);
    static std::pair<QString, RouteParameters> parseName(const QString& name);

signals:
    void currentChanged();
    void dialogsChanged();
    void routeFailed(const QString& name, const QString& reason);

private:
    struct Dialog;

    void _instantiate(Route& route);
    void _popTop();
    void _showTopOnly();
    void _finishDialog(std::size_t index, const QVariant& result);

    ServiceRegistry& _registry;
    std::vector<RoutePage> _pages;
    std::vector<Route> _stack;
    std::vector<std::shared_ptr<Dialog>> _dialogs;
    QPointer<QQuickItem> _pageHost;
    QPointer<QQuickItem> _overlayHost;
};

} // namespace kit
