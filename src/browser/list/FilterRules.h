#pragma once

#include "catalogue/Catalogue.h"
#include "session/BrowseState.h"

#include <QString>

class TTemplateListModel;

// The list filter's rules and the filtering pass itself, apart from the window
// so that they run and are measured without one.

// The category part of the conditions that a node of the category tree stands for. keysFromKind holds the
// keys on the way from the node's kind down to the node itself: a kind filters by kind, a group by kind and
// group, a template name by kind, group and name.
struct TCategoryConditions
{
    QString kind;
    QString group;
    QString tag;
};
TCategoryConditions CategoryConditions(const QStringList& keysFromKind);

// The conditions lower-cased once, so a pass over many rows compares without converting them again.
class TFilterMatcher final
{
public:
    explicit TFilterMatcher(const TFilterConditions& conditions);
    bool anyOn() const { return m_anyOn; }
    bool matches(const TTemplateItem& item) const;

private:
    bool m_anyOn = false;
    bool m_favourites = false;
    QString m_kind, m_group, m_style, m_theme, m_tag;
};

// The header's location text. kindCaption is the caption of the chosen top-level category.
QString LocationText(const TFilterConditions& conditions, const QString& kindCaption, const QString& favouritesCaption,
                     const QString& allCaption, const QString& searchText);

struct TFilterPass
{
    TTemplateItem* first = nullptr; // first visible row after filtering, in list order
    int count = 0;                  // matching rows, -1 when the search text was empty or nothing met the conditions
    bool all = false;               // no condition was on
};

// Search, then conditions, over every item of the model, inside one update of the list.
TFilterPass RunFilter(TTemplateListModel& model, const TFilterConditions& conditions, const QString& searchText);
