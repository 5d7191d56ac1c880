#pragma once

#include "api/bo/VipRecordBo.h"
#include "screens/ListController.h"
#include "screens/VipRecordListModel.h"

class UserProvider;

// The user's membership records; a tap opens the songs of one.
class VipBuyListController : public ListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the membership records route's binding")

public:
    explicit VipBuyListController(UserProvider& users, QObject* parent = nullptr);

    void onReload() override;
    // Opens the members' songs of record `index`.
    Q_INVOKABLE void open(int index);

    const QList<VipRecordBo>& records() const { return _records; }

    VipRecordListModel* items() const override { return _items; }

private:
    UserProvider& _provider;
    QList<VipRecordBo> _records;
    VipRecordListModel* _items = new VipRecordListModel(this);
};
