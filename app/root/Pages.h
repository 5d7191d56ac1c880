#pragma once

#include "kit/Navigator.h"

#include <vector>

// The route table: thirteen routes with their pages and the controllers their bindings register.
std::vector<kit::RoutePage> pages();
