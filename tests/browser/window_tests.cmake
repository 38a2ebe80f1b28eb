# Tests of the list model, filter and category tree.
