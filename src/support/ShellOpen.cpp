#include "support/ShellOpen.h"
