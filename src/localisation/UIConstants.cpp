#include "localisation/UIConstants.h"

namespace UIConstants {

QString app_title = QStringLiteral("Brackora");
QString ls_empty = QStringLiteral("No items found for this filter");
QString msg_tmplnotfound = QStringLiteral("Template was not found!");
QString pi_app_version = QStringLiteral("Version");
QString str_screen = QStringLiteral("Screen");
QString str_stats = QStringLiteral("%s\n\nVersion:\t\t%s\nReleased:\t%s\n\nTotal templates:\t%d\nPatterns:\t\t%d\n"
                                   "Styles:\t\t%d\nThemes:\t\t%d");
QString str_tmpl_id = QStringLiteral("Template ID:");

void LoadUIConstants()
{
    // The language manager arrives with run-time localisation; until then every constant keeps its value.
}

} // namespace UIConstants
