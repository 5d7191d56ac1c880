#pragma once

#include "base/UiDoors.h"
#include "kit/ServiceRegistry.h"

// Registers doors that the test owns (a fake kept as a member) as the current registry's
// UiDoors: the entry only forwards to them, so the registry closing it leaves the fake alone.
// The fake must outlive the entry: the test program's registry goes before the test object.
class BorrowedDoors final : public UiDoors {
public:
    explicit BorrowedDoors(UiDoors& doors)
        : _doors(doors) {}

    // Replaces whatever doors are registered (permanent: route scopes leave it alone).
    static void put(UiDoors& doors) {
        kit::ServiceRegistry::current().put<UiDoors>(std::make_unique<BorrowedDoors>(doors), QString(), true);
    }

    QCoro::Task<QVariant> dialog(QString content, MongolDialogOptions options) override {
        return _doors.dialog(std::move(content), std::move(options));
    }
    void closeDialog(QVariant result) override { _doors.closeDialog(std::move(result)); }
    void toast(QString message) override { _doors.toast(std::move(message)); }
    QCoro::Task<> login() override { return _doors.login(); }

private:
    UiDoors& _doors;
};
