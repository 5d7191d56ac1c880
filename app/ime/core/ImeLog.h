#pragma once

#include <QLoggingCategory>

namespace ime {
Q_DECLARE_LOGGING_CATEGORY(lcIme)
}
