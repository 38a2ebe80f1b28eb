#include "support/VersionInfo.h"
