# List model, delegate, filter, category tree.
list(APPEND BROWSER_SOURCES
    CategoryTree.cpp CategoryTree.h
    ClickLabel.cpp ClickLabel.h
    Dialogs.cpp Dialogs.h
    FilterRules.cpp FilterRules.h
    InterfaceFont.cpp InterfaceFont.h
    SmallImages.cpp SmallImages.h
    TemplateListDelegate.cpp TemplateListDelegate.h
    TemplateListModel.cpp TemplateListModel.h
    TemplateListView.cpp TemplateListView.h
    TemplateTexts.cpp TemplateTexts.h
)
