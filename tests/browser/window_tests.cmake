# Tests of the list model, filter and category tree.
brackora_add_test(test_template_list SOURCES test_template_list.cpp LIBS brackora_browser)
