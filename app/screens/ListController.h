#pragma once

#include "screens/ListModelBase.h"
#include "screens/ScreenItems.h"
#include "shell/BaseController.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <optional>

// A page that shows one list from one service call: loading, then the list, the empty view for
// an empty one, or the failure view. The typed list stays with the subclass for its actions;
// the views draw `items`, the subclass's model of it.
class ListController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the list pages' controllers")
    Q_PROPERTY(ListModelBase* items READ items CONSTANT)

public:
    using BaseController::BaseController;

    virtual ListModelBase* items() const = 0;

protected:
    // Runs the load pattern on `call`: `store` takes the list (emptied while loading and on a
    // failure) and `model` shows it. When two loads overlap, the one finishing last wins.
    template <class T, class Model>
    QCoro::Task<> loadList(QCoro::Task<std::optional<QList<T>>> call, QList<T>& store, Model& model) {
        QPointer<ListController> self(this);
        store.clear();
        model.setRows(store);
        setPageState(Status::Loading);
        std::optional<QList<T>> result = co_await std::move(call);
        if (!self)
            co_return;
        store = result ? std::move(*result) : QList<T>();
        model.setRows(store);
        setPageState(!result ? Status::Error : store.isEmpty() ? Status::Empty : Status::Content);
    }
};
