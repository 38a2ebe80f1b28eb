# Detail panel, opening and saving, settings, favourites.
list(APPEND BROWSER_SOURCES
    DetailPanel.cpp DetailPanel.h
    Favourites.cpp Favourites.h
    RadioGroup.cpp RadioGroup.h
    Settings.cpp Settings.h
    TemplateCommands.cpp TemplateCommands.h
    UpDown.cpp UpDown.h
)
