#include "mediasession/MediaSessionLog.h"

Q_LOGGING_CATEGORY(lcMediaSession, "tavelo.mediasession")
