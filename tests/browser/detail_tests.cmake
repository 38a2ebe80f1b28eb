# Tests of the detail panel, open/save, settings and favourites.
