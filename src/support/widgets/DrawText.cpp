#include "support/widgets/DrawText.h"
