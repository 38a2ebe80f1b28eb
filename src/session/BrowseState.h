#pragma once

#include "catalogue/CatalogueCodes.h"

#include <QString>

#include <optional>

struct TTemplateItem;

// The category and box conditions of the list filter.
struct TFilterConditions
{
    bool favourites = false;
    QString kind;  // cbKind text: a kind key
    QString group; // cbKind hint: a group key
    QString style; // cbStyle text: a style display name
    QString theme; // cbTheme text
    QString tag;   // cbTag text: a template or sub-group name

    bool anyOn() const
    {
        return favourites || !kind.isEmpty() || !group.isEmpty() || !style.isEmpty() || !theme.isEmpty() ||
               !tag.isEmpty();
    }
    friend bool operator==(const TFilterConditions&, const TFilterConditions&) = default;
};

// The variant a command acts on, in the catalogue's codes: no caption of the window reaches a file name.
// The detail panel makes it from its controls; open, save as, preview, print and drag-out read it.
struct TTemplateChoice
{
    const TTemplateItem* item = nullptr; // the focused row's item, nullptr when no visible row is focused
    QString dataDir;                     // ends with the separator
    CatalogueCodes::TPaper paper = CatalogueCodes::TPaper::A4;
    bool landscape = false;
    // The format the commands use (ChooseFormat); none when no format of this paper and orientation exists.
    std::optional<CatalogueCodes::TFormat> format;
    bool pagesShown = false; // the page stepper is visible
    int pagePosition = 1;
    int pageMaximum = 1;

    friend bool operator==(const TTemplateChoice&, const TTemplateChoice&) = default;
};
