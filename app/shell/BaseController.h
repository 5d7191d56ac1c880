#pragma once

#include "kit/Closable.h"
#include "kit/Waits.h"
#include "kit/ServiceRegistry.h"

#include <QMetaObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The common base of page controllers: the page's loading state, and a reload whenever a user
// signs in, so that every open page follows the new session at once.
//
// A controller with page data keeps its typed value itself and hands both to setPageState()
// (value first, then the status), which tells every state view built on it to rebuild.
class BaseController : public QObject, public kit::Closable {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("controllers are created by their route's binding")
    Q_PROPERTY(Status status READ status NOTIFY pageStateChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY pageStateChanged)
    Q_PROPERTY(bool error READ isError NOTIFY pageStateChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY pageStateChanged)

public:
    // Exactly one flag or none: loading, error, empty, or the content (no flag).
    enum class Status { Loading, Error, Empty, Content };
    Q_ENUM(Status)

    explicit BaseController(QObject* parent = nullptr);
    ~BaseController() override;

    // Puts a new controller into the registry (inside a route binding it belongs to the route)
    // and starts it.
    template <class T> static T* put(std::unique_ptr<T> controller, const QString& tag = {}) {
        T* raw = kit::ServiceRegistry::current().put(std::move(controller), tag);
        raw->onInit();
        return raw;
    }

    // Start: the first reload, then the sign-in subscription (changes only: a controller made
    // while signed in loads once, not twice).
    void onInit();
    // What a (re)load of the page does; the base does nothing.
    Q_INVOKABLE virtual void onReload() {}
    // Ends the sign-in subscription and every pause of the controller's coroutines.
    void onClose() override;

    Status status() const { return _status; }
    bool isLoading() const { return _status == Status::Loading; }
    bool isError() const { return _status == Status::Error; }
    bool isEmpty() const { return _status == Status::Empty; }

signals:
    // Emitted on every setPageState, even with an unchanged status: the view rebuilds.
    void pageStateChanged();

protected:
    // Subclasses store their value, then call this with the status that goes with it.
    void setPageState(Status status);
    // Pauses of the controller's coroutines: over early, with Outcome::closed, when the
    // controller closes, so that none stays suspended past its page.
    kit::Waits& waits() { return _waits; }

private:
    void _onUserIdChanged();

    // The initial state is loading: the first frame of a page shows the progress indicator.
    Status _status = Status::Loading;
    QMetaObject::Connection _userSubscription;
    kit::Waits _waits;
};
