#include "localisation/UIConstants.h"

#include "localisation/LanguageManager.h"

namespace UIConstants {

QString app_title = QStringLiteral("Brackora");
QString ls_empty = QStringLiteral("No items found for this filter");
QString msg_catalogue_error = QStringLiteral("The file %s cannot be loaded: line %d, column %d: %s");
QString msg_settingsnotsaved = QStringLiteral("The settings could not be saved.");
QString msg_print_unsupported =
    QStringLiteral("Only PDF and SVG templates can be printed here; open the template to print it from its program.");
QString msg_print_notemplate = QStringLiteral("Choose a template to print.");
QString msg_print_damagedpdf = QStringLiteral("The file is damaged or is not a PDF document.");
QString msg_print_protected = QStringLiteral("The document is protected by a password.");
QString msg_print_damagedpage = QStringLiteral("A page of the document is damaged.");
QString msg_print_damagedsvg = QStringLiteral("The file is damaged or is not an SVG drawing.");
QString msg_print_nopages = QStringLiteral("The chosen pages are not in the document.");
QString msg_print_printerfailed = QStringLiteral("The printer could not be started.");
QString msg_print_renderfailed = QStringLiteral("The page could not be rendered for the printer.");
QString msg_tmplnotfound = QStringLiteral("Template was not found!");
QString msg_open_noprogram = QStringLiteral("No program on this computer opens %s files.");
QString msg_open_offersave = QStringLiteral("Save a copy of the template with \"Save as ...\" instead?");
QString msg_langnotfound = QStringLiteral("Language not found");
QString pi_app_version = QStringLiteral("Version");
QString str_screen = QStringLiteral("Screen");
QString str_stats = QStringLiteral("%s\n\nVersion:\t\t%s\nReleased:\t%s\n\nTotal templates:\t%d\nPatterns:\t\t%d\n"
                                   "Styles:\t\t%d\nThemes:\t\t%d");
QString str_tmpl_id = QStringLiteral("Template ID:");
QString msg_print_progress = QStringLiteral("Printing page %d of %d ...");
QString msg_print_cancelled = QStringLiteral("Printing was cancelled.");

void LoadUIConstants(const TLanguageManager* manager)
{
    if (!manager)
        return;
    const auto read = [manager](QStringView key, QString& variable) {
        variable = LanguageFile::DisplayText(manager->GetConstant(key.toString(), variable));
    };
    read(u"app_title", app_title);
    read(u"ls_empty", ls_empty);
    read(u"msg_catalogue_error", msg_catalogue_error);
    read(u"msg_settingsnotsaved", msg_settingsnotsaved);
    read(u"msg_print_unsupported", msg_print_unsupported);
    read(u"msg_print_notemplate", msg_print_notemplate);
    read(u"msg_print_damagedpdf", msg_print_damagedpdf);
    read(u"msg_print_protected", msg_print_protected);
    read(u"msg_print_damagedpage", msg_print_damagedpage);
    read(u"msg_print_damagedsvg", msg_print_damagedsvg);
    read(u"msg_print_nopages", msg_print_nopages);
    read(u"msg_print_printerfailed", msg_print_printerfailed);
    read(u"msg_print_renderfailed", msg_print_renderfailed);
    read(u"msg_tmplnotfound", msg_tmplnotfound);
    read(u"msg_open_noprogram", msg_open_noprogram);
    read(u"msg_open_offersave", msg_open_offersave);
    read(u"msg_langnotfound", msg_langnotfound);
    read(u"pi_app_version", pi_app_version);
    read(u"str_screen", str_screen);
    read(u"str_stats", str_stats);
    read(u"str_tmpl_id", str_tmpl_id);
    read(u"msg_print_progress", msg_print_progress);
    read(u"msg_print_cancelled", msg_print_cancelled);
}

} // namespace UIConstants
