# Detail panel, opening and saving, settings, favourites.
list(APPEND BROWSER_SOURCES
)
