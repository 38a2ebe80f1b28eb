#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class TClickLabel;

// The band across the window's bottom: the copyright, the contact links, a link for every language found
// beside the program and the maker's logo.
class TWindowFooter final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWindowFooter)

public:
    // programDir is where the language folders are looked for.
    TWindowFooter(const QString& programDir, QWidget* parent);

    TClickLabel* lbemail() const { return m_lbemail; }
    TClickLabel* lbweb() const { return m_lbweb; }
    TClickLabel* imgLogo() const { return m_imgLogo; }
    // The flags and names of the languages, in the footer's order; each one's hint is its language code.
    const QList<TClickLabel*>& languageLinks() const { return m_languageLinks; }

private:
    void addLanguageLinks(const QString& programDir, QHBoxLayout* row);

    TClickLabel* m_lbemail = nullptr;
    TClickLabel* m_lbweb = nullptr;
    TClickLabel* m_imgLogo = nullptr;
    QList<TClickLabel*> m_languageLinks;
};
