#pragma once

#include <QString>
#include <QStringList>

class TLanguageManager;

// The named user-interface texts that are not properties of a window component. They start with their
// built-in English defaults; a language file may replace them.
namespace UIConstants {

extern QString app_title;
extern QString ls_empty;
// A catalogue file the load stopped at: the file, line, column and the parser's reason, in this order.
extern QString msg_catalogue_error;
extern QString msg_settingsnotsaved;
// Printing: the reasons the print command is unavailable (its hint) or failed.
extern QString msg_print_unsupported;
extern QString msg_print_notemplate;
extern QString msg_print_damagedpdf;
extern QString msg_print_protected;
extern QString msg_print_damagedpage;
extern QString msg_print_damagedsvg;
extern QString msg_print_nopages;
extern QString msg_print_printerfailed;
extern QString msg_print_renderfailed;
extern QString msg_tmplnotfound;
// Opening: the desktop has no program for the file's type (%s: the type, as its extension in capitals), and
// the offer of a copy instead.
extern QString msg_open_noprogram;
extern QString msg_open_offersave;
// A language switch that found no files of the language.
extern QString msg_langnotfound;
extern QString pi_app_version;
extern QString str_screen;
extern QString str_stats; // escapes (\n, \t) already converted
extern QString str_tmpl_id;
// Printing: the progress (%d: the page being printed, %d: the pages in all) and the end of a cancelled print.
extern QString msg_print_progress;
extern QString msg_print_cancelled;

// Re-reads every constant from the language manager, each falling back to its current value, so a constant
// the new language lacks keeps the previous language's text. Without a manager every value stays as it is.
void LoadUIConstants(const TLanguageManager* manager);

} // namespace UIConstants
