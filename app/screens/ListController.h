#pragma once

#include "screens/ScreenItems.h"
#include "shell/BaseController.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <optional>

// A page that shows one list from one service call: loading, then the list, the empty view for
// an empty one, or the failure view. The typed list stays with the subclass for its actions;
// the views draw `items`.
class ListController : public BaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the list pages' controllers")
    Q_PROPERTY(QVariantList items READ items NOTIFY pageStateChanged)

public:
    using BaseController::BaseController;

    const QVariantList& items() const { return _items; }

protected:
    // Runs the load pattern on `call`: `store` takes the list (emptied while loading and on a
    // failure), `toMap` draws each entry. When two loads overlap, the one finishing last wins.
    template <class T, class ToMap>
    QCoro::Task<> loadList(QCoro::Task<std::optional<QList<T>>> call, QList<T>& store, ToMap toMap) {
        QPointer<ListController> self(this);
        store.clear();
        _setItems({}, Status::Loading);
        std::optional<QList<T>> result = co_await std::move(call);
        if (!self)
            co_return;
        if (!result) {
            store.clear();
            _setItems({}, Status::Error);
            co_return;
        }
        store = std::move(*result);
        _setItems(ScreenItems::list(store, toMap), store.isEmpty() ? Status::Empty : Status::Content);
    }

private:
    void _setItems(QVariantList items, Status status);

    QVariantList _items;
};
