#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// One song of the stored play queue.
struct PlayingDo {
    QString id;
    QString ids; // "" when the song had none
    QString name;
    QString singer;
    std::optional<bool> vip;

    // The map form under the stored names; "vip" is left out when absent.
    QVariantMap toMap() const;
    // Reads a map form; throws RealmFormError when a required key is missing or `form` is no map.
    static PlayingDo fromMap(const QVariant& form);

    bool operator==(const PlayingDo& other) const = default;
};
