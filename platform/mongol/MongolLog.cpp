#include "MongolLog.h"

Q_LOGGING_CATEGORY(lcMongol, "tavelo.mongol")
