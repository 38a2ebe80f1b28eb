# List model, delegate, filter, category tree.
list(APPEND BROWSER_SOURCES
    Dialogs.cpp Dialogs.h
)
