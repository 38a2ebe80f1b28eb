#pragma once

// The object names of the window's components. The language files address components by these names and
// the tests find them by them, so a name changes only together with every language file.
namespace ObjectNames {

// The window's frame.
inline constexpr char pMain[] = "pMain";
inline constexpr char pcMain[] = "pcMain";
inline constexpr char pRight[] = "pRight";
inline constexpr char acSearch[] = "acSearch";
inline constexpr char acExport[] = "acExport";

// The list's popup menu and the save dialog of its commands.
inline constexpr char pumList[] = "pumList";
inline constexpr char miOpenTemplate[] = "miOpenTemplate";
inline constexpr char miSave[] = "miSave";
inline constexpr char miPreview[] = "miPreview";
inline constexpr char miFillIn[] = "miFillIn";
inline constexpr char miPrint[] = "miPrint";
inline constexpr char N2[] = "N2";
inline constexpr char miAddToFavs[] = "miAddToFavs";
inline constexpr char miRemoveFromFav[] = "miRemoveFromFav";
inline constexpr char N1[] = "N1";
inline constexpr char Removefilter1[] = "Removefilter1";
inline constexpr char sdTmpl[] = "sdTmpl";

// Header.
inline constexpr char pHead[] = "pHead";
inline constexpr char imgTitle[] = "imgTitle";
inline constexpr char shpPath[] = "shpPath";
inline constexpr char lbWhere[] = "lbWhere";
inline constexpr char lbTCount[] = "lbTCount";
inline constexpr char lbAll[] = "lbAll";
inline constexpr char lbVersion[] = "lbVersion";
inline constexpr char imgWelcome[] = "imgWelcome";
inline constexpr char imgFavs[] = "imgFavs";
inline constexpr char imgAbout[] = "imgAbout";

// Sidebar.
inline constexpr char pSidebar[] = "pSidebar";
inline constexpr char pCats[] = "pCats";
inline constexpr char pSearch[] = "pSearch";
inline constexpr char lbSearch[] = "lbSearch";
inline constexpr char edSearch[] = "edSearch";
inline constexpr char lbStyle[] = "lbStyle";
inline constexpr char cbStyle[] = "cbStyle";
inline constexpr char lbTheme[] = "lbTheme";
inline constexpr char cbTheme[] = "cbTheme";
inline constexpr char cbKind[] = "cbKind";
inline constexpr char cbTag[] = "cbTag";
inline constexpr char cbFavs[] = "cbFavs";
inline constexpr char btnClearFilter[] = "btnClearFilter";

// Footer. A language's flag is imgLng + its code and its name lbLng + its code (imgLngEN, lbLngCS); the
// separator before the second language is Label29, before any later one lbLngSep + its code.
inline constexpr char pFoot[] = "pFoot";
inline constexpr char shp1[] = "shp1";
inline constexpr char lbCopyright[] = "lbCopyright";
inline constexpr char lbemailcap[] = "lbemailcap";
inline constexpr char lbemail[] = "lbemail";
inline constexpr char lbwebcap[] = "lbwebcap";
inline constexpr char lbweb[] = "lbweb";
inline constexpr char imgLogo[] = "imgLogo";
inline constexpr char imgLngPrefix[] = "imgLng";
inline constexpr char lbLngPrefix[] = "lbLng";
inline constexpr char Label29[] = "Label29";
inline constexpr char lbLngSepPrefix[] = "lbLngSep";

// Progress page.
inline constexpr char tsProgress[] = "tsProgress";
inline constexpr char lbStatus[] = "lbStatus";
inline constexpr char lbStatItem[] = "lbStatItem";
inline constexpr char pbLoad[] = "pbLoad";

// Welcome page. The format lines are lbFormatName + their number and lbFormatDescr + their number, from 1.
inline constexpr char tsWelcome[] = "tsWelcome";
inline constexpr char lbWelcome[] = "lbWelcome";
inline constexpr char lbWelcomeDescr1[] = "lbWelcomeDescr1";
inline constexpr char lbWelcomeDescr2[] = "lbWelcomeDescr2";
inline constexpr char lbWelcomeDescr3[] = "lbWelcomeDescr3";
inline constexpr char Panel2[] = "Panel2";
inline constexpr char Label21[] = "Label21";
inline constexpr char FlowPanel1[] = "FlowPanel1";
inline constexpr char imgQBracket[] = "imgQBracket";
inline constexpr char imgQRR[] = "imgQRR";
inline constexpr char imgQSet[] = "imgQSet";
inline constexpr char imgQFavs[] = "imgQFavs";
inline constexpr char imgQAll[] = "imgQAll";
inline constexpr char Panel1[] = "Panel1";
inline constexpr char Label3[] = "Label3";
inline constexpr char lbFormatNamePrefix[] = "lbFormatName";
inline constexpr char lbFormatDescrPrefix[] = "lbFormatDescr";

// About page.
inline constexpr char tsAbout[] = "tsAbout";
inline constexpr char Panel3[] = "Panel3";
inline constexpr char mVer[] = "mVer";
inline constexpr char Shape3[] = "Shape3";
inline constexpr char mLic[] = "mLic";

// Data page; the list (vstList), the detail panel (pDetail) and the category tree (tvCats) name themselves.
inline constexpr char tsData[] = "tsData";
inline constexpr char stSearchAll[] = "stSearchAll";

} // namespace ObjectNames
