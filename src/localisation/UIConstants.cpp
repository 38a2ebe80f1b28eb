/*
 * Fills the table of interface texts from the language manager's constants, one named key per
 * field. Each field's current text is passed to GetConstant along with its key. What GetConstant
 * returns for an absent key therefore decides what the field holds afterwards. Each result is run
 * through DisplayText before it is stored.
 */
#include "localisation/UIConstants.h"

#include "localisation/LanguageManager.h"

TUiTexts LoadUiTexts(const TLanguageManager& manager, const TUiTexts& previous)
{
    // Starting from a copy of previous means any field not read below is carried over unchanged,
    // and previous itself is left as it was.
    TUiTexts texts = previous;
    // The lambda writes into the field it is given, so each call below updates one field of texts
    // in place.
    const auto read = [&manager](QStringView key, QString& variable) {
        // The field's old value is read as GetConstant's second argument before it is overwritten,
        // so the assignment order within this line is safe.
        variable = LanguageFile::DisplayText(manager.GetConstant(key.toString(), variable));
    };
    read(u"app_title", texts.app_title);
    read(u"ls_empty", texts.ls_empty);
    read(u"msg_catalogue_error", texts.msg_catalogue_error);
    read(u"msg_settingsnotsaved", texts.msg_settingsnotsaved);
    read(u"msg_print_unsupported", texts.msg_print_unsupported);
    read(u"msg_print_notemplate", texts.msg_print_notemplate);
    read(u"msg_print_damagedpdf", texts.msg_print_damagedpdf);
    read(u"msg_print_protected", texts.msg_print_protected);
    read(u"msg_print_damagedpage", texts.msg_print_damagedpage);
    read(u"msg_print_damagedsvg", texts.msg_print_damagedsvg);
    read(u"msg_print_nopages", texts.msg_print_nopages);
    read(u"msg_print_printerfailed", texts.msg_print_printerfailed);
    read(u"msg_print_renderfailed", texts.msg_print_renderfailed);
    read(u"msg_tmplnotfound", texts.msg_tmplnotfound);
    read(u"msg_open_noprogram", texts.msg_open_noprogram);
    read(u"msg_open_offersave", texts.msg_open_offersave);
    read(u"msg_langnotfound", texts.msg_langnotfound);
    read(u"pi_app_version", texts.pi_app_version);
    read(u"str_screen", texts.str_screen);
    read(u"str_stats", texts.str_stats);
    read(u"str_tmpl_id", texts.str_tmpl_id);
    read(u"msg_print_progress", texts.msg_print_progress);
    read(u"msg_print_cancelled", texts.msg_print_cancelled);
    read(u"msg_fill_notemplate", texts.msg_fill_notemplate);
    read(u"msg_fill_notpdf", texts.msg_fill_notpdf);
    read(u"msg_fill_nofields", texts.msg_fill_nofields);
    read(u"msg_fill_encrypted", texts.msg_fill_encrypted);
    read(u"msg_fill_damaged", texts.msg_fill_damaged);
    read(u"msg_fill_toolarge", texts.msg_fill_toolarge);
    read(u"msg_fill_toomanyfields", texts.msg_fill_toomanyfields);
    read(u"msg_fill_unreadable", texts.msg_fill_unreadable);
    return texts;
}
