/*
 * Decides which catalogue items the template list shows and what the header says about them.
 * RunFilter brackets one pass in the model's beginFilter/endFilter: it runs the text search over
 * all items, hides each still-visible item that a TFilterMatcher rejects, and tracks the first row
 * left visible. LocationText builds the header caption from the same conditions.
 * CategoryConditions turns a tree node's key path into kind, group and tag conditions.
 */
#include "browser/list/FilterRules.h"

#include "browser/list/TemplateListModel.h"
#include "support/TextSearch.h"

// Each condition is lower-cased once here, so matches() only has to lower the item's side.
TFilterMatcher::TFilterMatcher(const TFilterConditions& conditions)
    : m_anyOn(conditions.anyOn()), m_favourites(conditions.favourites), m_kind(conditions.kind.toLower()),
      m_group(conditions.group.toLower()), m_style(conditions.style.toLower()), m_theme(conditions.theme.toLower()),
      m_tag(conditions.tag.toLower())
{}

namespace {

bool equalsLowered(const QString& text, const QString& lowered)
{
    return text.toLower() == lowered;
}

} // namespace

bool TFilterMatcher::matches(const TTemplateItem& item) const
{
    // An item passes only when every condition that is set agrees with it; an empty string turns
    // that condition off, and comparisons ignore case.
    if (m_favourites && !item.Favourite)
        return false;
    if (!m_kind.isEmpty() && !equalsLowered(item.KindName, m_kind))
        return false;
    if (!m_group.isEmpty() && !equalsLowered(item.GroupName, m_group))
        return false;
    if (!m_style.isEmpty() && !equalsLowered(item.Style, m_style))
        return false;
    if (!m_theme.isEmpty() && !equalsLowered(item.Theme, m_theme))
        return false;
    // Either the item's Name or its SubName meets the tag condition; e.g. tag "invite" passes an
    // item whose SubName is "Invite".
    if (!m_tag.isEmpty() && !equalsLowered(item.Name, m_tag) && !equalsLowered(item.SubName, m_tag))
        return false;
    return true;
}

QString LocationText(const TFilterConditions& conditions, const QString& kindCaption, const QString& favouritesCaption,
                     const QString& allCaption, const QString& searchText)
{
    QString text;
    if (conditions.anyOn()) {
        // Favourites replaces the whole caption, even when kind, style or theme are also set.
        if (conditions.favourites) {
            text = favouritesCaption;
        } else {
            const QString step = QStringLiteral(" \u00bb ");
            const QString bar = QStringLiteral(" | ");
            // Example: kind caption "Letters", group "Formal" and style "Modern" give "Letters »
            // Formal | Modern"; a theme "Dark" alone gives just "Dark", with no leading bar.
            if (!conditions.kind.isEmpty())
                text = kindCaption;
            if (!conditions.group.isEmpty())
                text += step % conditions.group;
            if (!conditions.tag.isEmpty())
                text += step % conditions.tag;
            if (!conditions.style.isEmpty())
                text += (text.isEmpty() ? QString() : bar) % conditions.style;
            if (!conditions.theme.isEmpty())
                text += (text.isEmpty() ? QString() : bar) % conditions.theme;
        }
    } else {
        text = allCaption;
    }
    // The search text follows a bar, or stands alone when nothing else produced text.
    if (!searchText.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" | ")) % searchText;
    return text;
}

TFilterPass RunFilter(TTemplateListModel& model, const TFilterConditions& conditions, const QString& searchText)
{
    TFilterPass pass;
    model.beginFilter();
    // The search covers hidden items too; firstMatch indexes Items directly, so it is
    // range-checked before use.
    const TSearchResult search = SearchRows(model.allRows(), searchText);
    auto& items = model.catalogue().Items;
    if (search.firstMatch >= 0 && search.firstMatch < int(items.size()))
        pass.first = items[size_t(search.firstMatch)].get();
    pass.count = search.count;

    const TFilterMatcher matcher(conditions);
    if (matcher.anyOn()) {
        for (auto& entry : items) {
            TTemplateItem& it = *entry;
            // Items the search already hid stay hidden and are not tested against the conditions.
            if (!it.Visible)
                continue;
            if (matcher.matches(it)) {
                if (!pass.first)
                    pass.first = &it;
            } else {
                it.Visible = false;
                // When the search's first match fails the conditions, first is cleared so that the
                // next item to pass takes its place.
                if (pass.first == &it)
                    pass.first = nullptr;
            }
        }
        // No row left visible: count becomes -1, whatever the search counted.
        if (!pass.first)
            pass.count = -1;
    } else {
        pass.all = true;
    }
    // endFilter rebuilds the visible index once and re-sorts when the sort is dirty.
    model.endFilter();
    return pass;
}

TCategoryConditions CategoryConditions(const QStringList& keysFromKind)
{
    TCategoryConditions conditions;
    // An empty path leaves all three conditions empty.
    if (keysFromKind.isEmpty())
        return conditions;
    conditions.kind = keysFromKind.first();
    if (keysFromKind.size() >= 2)
        conditions.group = keysFromKind.at(1);
    // With three or more keys the last one is the tag, and keys between the group and the last are
    // not used; e.g. {"letters","formal","invite"} gives kind letters, group formal and tag
    // invite.
    if (keysFromKind.size() >= 3)
        conditions.tag = keysFromKind.last();
    return conditions;
}
