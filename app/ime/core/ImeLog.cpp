#include "ime/core/ImeLog.h"

namespace ime {
Q_LOGGING_CATEGORY(lcIme, "tavelo.ime")
}
