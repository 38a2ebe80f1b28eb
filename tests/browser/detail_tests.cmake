# Tests of the detail panel, open/save, settings and favourites.
brackora_add_test(test_inifile SOURCES test_inifile.cpp LIBS brackora_support)
brackora_add_test(test_favourites SOURCES test_favourites.cpp LIBS brackora_browser)
brackora_add_test(test_settings SOURCES test_settings.cpp LIBS brackora_browser)
brackora_add_test(test_templatecommands SOURCES test_templatecommands.cpp LIBS brackora_browser)
brackora_add_test(test_detailpanel SOURCES test_detailpanel.cpp LIBS brackora_browser)
