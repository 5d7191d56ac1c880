#include "Log.h"

Q_LOGGING_CATEGORY(lcDevServer, "tavelo.devserver")
