#include "catalogue/FileNaming.h"
