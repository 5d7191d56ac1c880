#pragma once

#include "api/bo/SingerBo.h"
#include "screens/ListController.h"
#include "screens/SingerListModel.h"

class SingerProvider;

// Singers whose names start with the initial chosen on the letter board ("" for all).
class SingersController : public ListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the singer-list route's binding")

public:
    explicit SingersController(SingerProvider& singers, QObject* parent = nullptr);

    void onReload() override;
    // The letter board's choice: loads the singers of that initial.
    Q_INVOKABLE void loadFilter(const QString& filter);
    QCoro::Task<> load(QString filter);
    // Opens singer `index`.
    Q_INVOKABLE void open(int index);

    const QList<SingerBo>& singers() const { return _singers; }

    SingerListModel* items() const override { return _items; }

private:
    SingerProvider& _provider;
    QList<SingerBo> _singers;
    SingerListModel* _items = new SingerListModel(this);
};
