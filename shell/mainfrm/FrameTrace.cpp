#include "FrameTrace.h"

Q_LOGGING_CATEGORY(lcFrame, "zenthar.frame", QtWarningMsg)
