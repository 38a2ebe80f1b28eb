#include "support/IniFile.h"
