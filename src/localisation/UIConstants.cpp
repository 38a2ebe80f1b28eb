#include "localisation/UIConstants.h"

#include "localisation/LanguageManager.h"

namespace UIConstants {

QString app_title = QStringLiteral("Brackora");
QString ls_empty = QStringLiteral("No items found for this filter");
QString msg_settingsnotsaved = QStringLiteral("The settings could not be saved.");
QString msg_tmplnotfound = QStringLiteral("Template was not found!");
QString pi_app_version = QStringLiteral("Version");
QString str_screen = QStringLiteral("Screen");
QString str_stats = QStringLiteral("%s\n\nVersion:\t\t%s\nReleased:\t%s\n\nTotal templates:\t%d\nPatterns:\t\t%d\n"
                                   "Styles:\t\t%d\nThemes:\t\t%d");
QString str_tmpl_id = QStringLiteral("Template ID:");

void LoadUIConstants(const TLanguageManager* manager)
{
    if (!manager)
        return;
    const auto read = [manager](QStringView key, QString& variable) {
        variable = LanguageFile::DisplayText(manager->GetConstant(key.toString(), variable));
    };
    read(u"app_title", app_title);
    read(u"ls_empty", ls_empty);
    read(u"msg_settingsnotsaved", msg_settingsnotsaved);
    read(u"msg_tmplnotfound", msg_tmplnotfound);
    read(u"pi_app_version", pi_app_version);
    read(u"str_screen", str_screen);
    read(u"str_stats", str_stats);
    read(u"str_tmpl_id", str_tmpl_id);
}

} // namespace UIConstants
