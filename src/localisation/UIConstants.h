#pragma once

#include <QString>

class TLanguageManager;

// The named user-interface texts that are not properties of a window component: one immutable set per
// language, made when the language is applied and handed to whatever shows or reports something. A set
// starts with the built-in English defaults; a language file may replace any of them.
struct TUiTexts
{
    QString app_title = QStringLiteral("Brackora");
    QString ls_empty = QStringLiteral("No items found for this filter");
    // A catalogue file the load stopped at: the file, line, column and the parser's reason, in this order.
    QString msg_catalogue_error = QStringLiteral("The file %s cannot be loaded: line %d, column %d: %s");
    QString msg_settingsnotsaved = QStringLiteral("The settings could not be saved.");
    // Printing: the reasons the print command is unavailable (its hint) or failed.
    QString msg_print_unsupported = QStringLiteral(
        "Only PDF and SVG templates can be printed here; open the template to print it from its program.");
    QString msg_print_notemplate = QStringLiteral("Choose a template to print.");
    QString msg_print_damagedpdf = QStringLiteral("The file is damaged or is not a PDF document.");
    QString msg_print_protected = QStringLiteral("The document is protected by a password.");
    QString msg_print_damagedpage = QStringLiteral("A page of the document is damaged.");
    QString msg_print_damagedsvg = QStringLiteral("The file is damaged or is not an SVG drawing.");
    QString msg_print_nopages = QStringLiteral("The chosen pages are not in the document.");
    QString msg_print_printerfailed = QStringLiteral("The printer could not be started.");
    QString msg_print_renderfailed = QStringLiteral("The page could not be rendered for the printer.");
    QString msg_tmplnotfound = QStringLiteral("Template was not found!");
    // Opening: the desktop has no program for the file's type (%s: the type, as its extension in capitals),
    // and the offer of a copy instead.
    QString msg_open_noprogram = QStringLiteral("No program on this computer opens %s files.");
    QString msg_open_offersave = QStringLiteral("Save a copy of the template with \"Save as ...\" instead?");
    // A language switch that found no files of the language.
    QString msg_langnotfound = QStringLiteral("Language not found");
    QString pi_app_version = QStringLiteral("Version");
    QString str_screen = QStringLiteral("Screen");
    // Escapes (\n, \t) already converted.
    QString str_stats = QStringLiteral("%s\n\nVersion:\t\t%s\nReleased:\t%s\n\nTotal templates:\t%d\nPatterns:\t\t%d\n"
                                       "Styles:\t\t%d\nThemes:\t\t%d");
    QString str_tmpl_id = QStringLiteral("Template ID:");
    // Printing: the progress (%d: the page being printed, %d: the pages in all) and the end of a cancelled print.
    QString msg_print_progress = QStringLiteral("Printing page %d of %d ...");
    QString msg_print_cancelled = QStringLiteral("Printing was cancelled.");
    // Fill in: why the command is unavailable for the chosen variant (its hint).
    QString msg_fill_notemplate = QStringLiteral("Choose a template to fill in.");
    QString msg_fill_notpdf = QStringLiteral("Only PDF templates can be filled in.");
    QString msg_fill_nofields = QStringLiteral("This template has no fields to fill in.");
    QString msg_fill_encrypted = QStringLiteral("The document is encrypted and cannot be filled in.");
    QString msg_fill_damaged = QStringLiteral("The file is damaged or is not a PDF document.");
    QString msg_fill_toolarge = QStringLiteral("The file is too large to be filled in.");
    QString msg_fill_toomanyfields = QStringLiteral("The document has too many fields to be filled in.");
    QString msg_fill_unreadable = QStringLiteral("The file cannot be read.");
};

// The texts of the language manager's language: every constant it has, and for each one it lacks the value
// in previous, so a constant the new language lacks keeps the previous language's text.
TUiTexts LoadUiTexts(const TLanguageManager& manager, const TUiTexts& previous);
