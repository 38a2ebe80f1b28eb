#include "app/WindowFooter.h"

#include "app/AreaWidgets.h"
#include "app/ObjectNames.h"
#include "browser/Colours.h"
#include "localisation/Languages.h"
#include "browser/SmallImages.h"
#include "support/widgets/ClickLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace AreaWidgets;

TWindowFooter::TWindowFooter(const QString& programDir, QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(ObjectNames::pFoot));
    fillBackground(this, Colours::Navy);
    setFixedHeight(65);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 0, 12, 0);
    outer->setSpacing(0);
    auto* shp1 = named(new QFrame(this), ObjectNames::shp1);
    shp1->setFixedHeight(1);
    shp1->setAutoFillBackground(true);
    // The rule is a frame painted with its palette's window colour; without setAutoFillBackground
    // the white would not be drawn.
    QPalette white = shp1->palette();
    white.setColor(QPalette::Window, Qt::white);
    shp1->setPalette(white);
    outer->addWidget(shp1);
    outer->addSpacing(15);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    outer->addLayout(row);
    // The stretch after the row keeps the row 15 pixels under the rule and puts the spare height
    // below it.
    outer->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(label(this, ObjectNames::lbCopyright,
                           QStringLiteral("Brackora \u2013 print templates for sport events. All rights reserved.")));
    auto* contacts = new QHBoxLayout;
    contacts->setSpacing(4);
    contacts->addWidget(label(this, ObjectNames::lbemailcap, QStringLiteral("e-mail:")));
    m_lbemail = link(this, ObjectNames::lbemail, QStringLiteral("info@brackora.example"), Qt::white);
    m_lbemail->setHint(QStringLiteral("mailto:info@brackora.example"));
    contacts->addWidget(m_lbemail);
    contacts->addSpacing(16);
    contacts->addWidget(label(this, ObjectNames::lbwebcap, QStringLiteral("web:")));
    m_lbweb = link(this, ObjectNames::lbweb, QStringLiteral("www.brackora.example"), Qt::white);
    m_lbweb->setHint(QStringLiteral("https://brackora.example"));
    contacts->addWidget(m_lbweb);
    contacts->addStretch(1);
    texts->addLayout(contacts);
    row->addLayout(texts, 1);

    addLanguageLinks(programDir, row);
    row->addSpacing(16);

    m_imgLogo = named(new TClickLabel(this), ObjectNames::imgLogo);
    m_imgLogo->setFixedSize(109, 43);
    m_imgLogo->setIcon(SmallImageIcon(TSmallImage::MakerLogo));
    m_imgLogo->setCursor(Qt::PointingHandCursor);
    // The logo reuses the web link's hint, so both open the same address.
    m_imgLogo->setHint(m_lbweb->hint());
    m_imgLogo->setFocusPolicy(Qt::NoFocus); // the web link lbweb goes to the same page
    row->addWidget(m_imgLogo, 0, Qt::AlignTop);
}

void TWindowFooter::addLanguageLinks(const QString& programDir, QHBoxLayout* row)
{
    auto* languages = new QHBoxLayout;
    languages->setSpacing(4);
    // English and Czech have their flags and design names, and their components always exist (the language files
    // address them); every other language folder gets its name only, from its own files. Each reads flag first,
    // then its name; the hint carries the language code and is never shown.
    struct TBuiltInLanguage
    {
        QStringView code;
        TSmallImage flag;
        QStringView name;
    };
    static constexpr TBuiltInLanguage BuiltIn[] = {{u"EN", TSmallImage::FlagEN, u"English"},
                                                   {u"CS", TSmallImage::FlagCS, u"\u010Cesky"}};
    const QStringList found = Languages::FoundLanguages(programDir);
    // EN and CS always come first, in BuiltIn order, then each found code not already listed,
    // compared case-blind: found {"cs", "DE"} gives EN, CS, DE.
    QStringList codes;
    for (const TBuiltInLanguage& language : BuiltIn)
        codes << language.code.toString();
    for (const QString& code : found) {
        if (!codes.contains(code, Qt::CaseInsensitive))
            codes << code;
    }
    bool anyShown = false;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString& code = codes.at(i);
        // A built-in language with no folder still gets its widgets, only hidden, because the
        // language files address them.
        const bool shown = found.contains(code, Qt::CaseInsensitive);
        // Indexing BuiltIn by position works only because the first entries of codes are BuiltIn's
        // codes in the same order.
        const TBuiltInLanguage* builtIn = i < std::ssize(BuiltIn) ? &BuiltIn[i] : nullptr;
        if (i > 0) {
            const QByteArray name =
                i == 1 ? QByteArray(ObjectNames::Label29) : ObjectNames::lbLngSepPrefix + code.toLatin1();
            QLabel* separator = label(this, name.constData(), QStringLiteral("|"), Qt::gray);
            // A bar shows only between two shown languages: with EN missing and CS shown, the bar
            // before CS stays hidden, since anyShown is still false there.
            separator->setVisible(shown && anyShown);
            languages->addWidget(separator, 0, Qt::AlignTop);
        }
        const auto languageLink = [&](TClickLabel* widget) {
            widget->setHintShown(false);
            // The hint is the language code the window's click handler passes on to the language
            // switch.
            widget->setHint(code);
            widget->setCursor(Qt::PointingHandCursor);
            widget->setVisible(shown);
            languages->addWidget(widget, 0, Qt::AlignTop);
            // Flags are listed too; the tab chain leaves them out because their focus policy is
            // NoFocus.
            m_languageLinks << widget;
        };
        if (builtIn) {
            // The flag does what the name beside it does; Tab stops at the name only.
            const QByteArray flagName = ObjectNames::imgLngPrefix + code.toLatin1();
            auto* flag = named(new TClickLabel(this), flagName.constData());
            flag->setFocusPolicy(Qt::NoFocus);
            flag->setFixedSize(16, 11);
            flag->setIcon(SmallImageIcon(builtIn->flag));
            languageLink(flag);
        }
        const QString name = builtIn ? builtIn->name.toString() : Languages::LanguageName(programDir, code);
        const QByteArray linkName = ObjectNames::lbLngPrefix + code.toLatin1();
        languageLink(link(this, linkName.constData(), name, Colours::Link));
        // Updated after the separator, so the flag counts only the languages before the next one.
        anyShown = anyShown || shown;
    }
    auto* languageColumn = new QVBoxLayout;
    languageColumn->addLayout(languages);
    // The stretch keeps the language links at the top of their column.
    languageColumn->addStretch(1);
    row->addLayout(languageColumn);
}
