#pragma once

#include <QIcon>

// The window's own small pictures, painted in code at whatever pixel density they are shown, so they stay
// sharp on high-density screens without an image plugin. The values of the first seven follow the image
// indices of the small image list `pilSmall`.
enum class TSmallImage {
    None = -1,
    Search = 0,
    Favourite = 1,     // "Favs 16"
    FavouriteGrey = 2, // "Favs 16gr", the hot row's star
    RemoveFilter = 3,
    Open = 4,
    AddFavourite = 5,
    Save = 6,
    // Header picture buttons (48 x 48).
    HeaderWelcome,
    HeaderFavourites,
    HeaderAbout,
    // Footer pictures.
    FlagEN,
    FlagCS,
    MakerLogo,
    // The list's popup menu: quick look and printing of the chosen variant.
    Preview,
    Print,
    // The preview window's tool bar.
    PagePrevious,
    PageNext,
    ZoomIn,
    ZoomOut,
    FitWindow,
    FitWidth,
};

QIcon SmallImageIcon(TSmallImage image);
// Paints the picture into rect (its design proportions are stretched to the rectangle).
void PaintSmallImage(QPainter& painter, TSmallImage image, const QRectF& rect, bool enabled = true);
