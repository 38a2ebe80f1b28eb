#include "catalogue/CatalogueLoader.h"
