#pragma once

#include "Catalogue.h"

#include <QJsonArray>

// The home page: modules of every type the client knows, one it does not (type 9), and
// "more" links of every kind.
namespace HomeModules {

constexpr int unknownType = 9;

QJsonArray build(const Catalogue& catalogue, const QString& base);

} // namespace HomeModules
