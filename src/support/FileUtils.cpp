#include "support/FileUtils.h"
