#include "support/TextSearch.h"
