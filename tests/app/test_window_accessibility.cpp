#include "FixtureBuilder.h"
#include "TestDoubles.h"
#include "WindowTestSupport.h"
#include "app/FrmBKView.h"
#include "browser/detail/DetailPanel.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateListView.h"
#include "localisation/LangCode.h"
#include "support/widgets/ClickLabel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

void writeLanguage(TFixtureBuilder& fixture, const QString& lang)
{
    fixture.writeStyles({{u"s1"_s, u"Classic"_s}}, lang);
    fixture.writeThemes({{u"t1"_s, u"Blue"_s}}, lang);
    fixture.writeTemplates(uR"(<kind name="Bracket"><group name="Single"><sub name="Eight">
                                 <template id="101" name="Bracket8">x</template>
                                 <template id="102" name="Bracket16">x</template></sub></group></kind>
                               <kind name="Set"><group name="Sets"><sub name="Tennis">
                                 <template id="301" name="Score">x</template></sub></group></kind>)"_s,
                           lang);
    for (const QString& id : {u"101"_s, u"102"_s, u"301"_s})
        fixture.addTemplateFiles(u"s1"_s, u"t1"_s, id, {u"-A4.pdf"_s}, lang);
}

// The contrast ratio of two colours as the web content accessibility guidelines define it (1 to 21).
double contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb rgb) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels that change between two pictures of a control by a contrast of at least 3:1, the least the
// guidelines ask of a focus indicator against its unfocused look.
int contrastingChanges(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return -1;
    int count = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (contrast(before.pixel(x, y), after.pixel(x, y)) >= 3.0)
                ++count;
        }
    }
    return count;
}

// The control as the window shows it, over the backgrounds of the panels behind it.
QImage seen(QWidget* widget)
{
    QWidget* window = widget->window();
    return window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).toImage();
}

QString describe(const QWidget* widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + u" \""_s + widget->objectName() + u'"';
}

} // namespace

// The window as a keyboard and a screen reader meet it: names and descriptions through Qt's accessibility
// interfaces, the labels of the filter boxes, the Tab order, keys on the click labels, a focus that shows.
class TestWindowAccessibility final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyControlHasANameInBothLanguages();
    void filterLabelsNameTheirBoxes_data();
    void filterLabelsNameTheirBoxes();
    void tabReachesTheClickLabelsInOrder();
    void keysActivateClickLabels_data();
    void keysActivateClickLabels();
    void focusIsVisibleOnEveryControl();
    void ctrlDTogglesTheFocusedFavourite();

private:
    template <typename T> T* find(const char* name) const { return WindowTest::Find<T>(m_window.get(), name); }
    void start();
    void showPage(const char* name);
    // The controls Tab can reach on the page shown.
    QList<QWidget*> tabStops() const;
    // Fails on a control of the page shown that a person can use but a screen reader cannot name.
    void checkNames(const char* page);
    QStringList tabCycleFrom(QWidget* first);
    void focus(QWidget* widget);

    std::unique_ptr<TFixtureBuilder> m_fixture;
    std::unique_ptr<TfrmBKView> m_window;
    TRecordingMessageBox m_messages;
};

void TestWindowAccessibility::init()
{
    m_fixture = std::make_unique<TFixtureBuilder>();
    writeLanguage(*m_fixture, u"EN"_s);
    writeLanguage(*m_fixture, u"CS"_s);
    m_messages = TRecordingMessageBox();
    SetMessageBox(&m_messages);
}

void TestWindowAccessibility::cleanup()
{
    m_window.reset();
    m_fixture.reset();
    SetMessageBox(nullptr);

}

void TestWindowAccessibility::start()
{
    QVERIFY(WindowTest::Start(m_window, m_fixture->programDir()));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(m_messages.texts.isEmpty());
}

void TestWindowAccessibility::showPage(const char* name)
{
    find<QStackedWidget>("pcMain")->setCurrentWidget(find<QWidget>(name));
    if (qstrcmp(name, "tsData") == 0) {
        // The detail panel's controls are enabled for a focused row only.
        m_window->list()->setFocus();
        m_window->list()->setCurrentIndex(m_window->listModel()->index(0, TTemplateListModel::ColTemplate));
        QTRY_VERIFY(m_window->detailPanel()->commandsEnabled());
    }
}

QList<QWidget*> TestWindowAccessibility::tabStops() const
{
    QList<QWidget*> stops;
    for (QWidget* widget : m_window->findChildren<QWidget*>()) {
        // A widget that hands its focus on is represented by the one that takes it.
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isVisible() &&
            widget->isEnabled() && widget->window() == m_window.get())
            stops.append(widget);
    }
    return stops;
}

void TestWindowAccessibility::checkNames(const char* page)
{
    showPage(page);
    if (QTest::currentTestFailed())
        return;
    const QList<QWidget*> stops = tabStops();
    QVERIFY(!stops.isEmpty());
    for (QWidget* widget : stops) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(accessible && accessible->isValid(), qPrintable(describe(widget)));
        QVERIFY2(accessible->state().focusable, qPrintable(describe(widget)));
        QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(describe(widget) + u" on "_s + QLatin1String(page) + u" has no accessible name"_s));
    }
    // A click label acts on a click whether Tab stops at it or not; a picture says what it shows.
    for (TClickLabel* label : m_window->findChildren<TClickLabel*>()) {
        if (!label->isVisible())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        QVERIFY2(accessible->role() == QAccessible::Button || accessible->role() == QAccessible::Link,
                 qPrintable(describe(label)));
        QVERIFY2(accessible->actionInterface() &&
                     accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
                 qPrintable(describe(label)));
        QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(describe(label)));
        if (label->text().isEmpty()) {
            QVERIFY2(!accessible->text(QAccessible::Description).trimmed().isEmpty(),
                     qPrintable(describe(label) + u" is a picture without a description"_s));
        }
    }
}

void TestWindowAccessibility::everyControlHasANameInBothLanguages()
{
    start();
    const char* const pages[] = {"tsWelcome", "tsAbout", "tsData"};
    for (const char* page : pages) {
        checkNames(page);
        if (QTest::currentTestFailed())
            return;
    }
    const char* const findings[] = {"edSearch", "cbStyle", "cbTheme", "tvCats", "vstList"};
    QStringList english;
    for (const char* name : findings)
        english << QAccessible::queryAccessibleInterface(find<QWidget>(name))->text(QAccessible::Name);

    QTest::mouseClick(find<TClickLabel>("lbLngCS"), Qt::LeftButton);
    QTRY_COMPARE(m_window->session().languageCode(), u"CS"_s);
    QTRY_VERIFY(m_window->session().isReady());
    QVERIFY(m_messages.texts.isEmpty());
    for (const char* page : pages) {
        checkNames(page);
        if (QTest::currentTestFailed())
            return;
    }
    for (qsizetype i = 0; i < std::ssize(findings); ++i) {
        const QString czech =
            QAccessible::queryAccessibleInterface(find<QWidget>(findings[i]))->text(QAccessible::Name);
        QVERIFY2(czech != english.at(i), findings[i]);
    }
}

void TestWindowAccessibility::filterLabelsNameTheirBoxes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("box");
    QTest::newRow("search") << u"lbSearch"_s << u"edSearch"_s;
    QTest::newRow("style") << u"lbStyle"_s << u"cbStyle"_s;
    QTest::newRow("theme") << u"lbTheme"_s << u"cbTheme"_s;
}

void TestWindowAccessibility::filterLabelsNameTheirBoxes()
{
    QFETCH(QString, label);
    QFETCH(QString, box);
    start();
    auto* caption = find<QLabel>(label.toLatin1().constData());
    auto* control = find<QWidget>(box.toLatin1().constData());
    QCOMPARE(caption->buddy(), control);
    // A screen reader learns it as the box's label.
    bool labelled = false;
    for (const auto& [related, relation] :
         QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label))
        labelled = labelled || related->object() == caption;
    QVERIFY(labelled);
}

QStringList TestWindowAccessibility::tabCycleFrom(QWidget* first)
{
    focus(first);
    QStringList names{first->objectName()};
    for (int step = 0; step < 100; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == first)
            break;
        names << now->objectName();
    }
    return names;
}

void TestWindowAccessibility::focus(QWidget* widget)
{
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY2(widget->hasFocus(), qPrintable(describe(widget)));
}

void TestWindowAccessibility::tabReachesTheClickLabelsInOrder()
{
    start();
    // The reading order: the sidebar's boxes, the page, the footer, then round to the header and the tree.
    QCOMPARE(tabCycleFrom(find<QWidget>("edSearch")),
             QStringList({u"edSearch"_s, u"cbStyle"_s, u"cbTheme"_s, u"btnClearFilter"_s, u"imgQBracket"_s, u"imgQRR"_s,
                          u"imgQSet"_s, u"imgQFavs"_s, u"imgQAll"_s, u"lbemail"_s, u"lbweb"_s, u"lbLngEN"_s,
                          u"lbLngCS"_s, u"lbAll"_s, u"imgWelcome"_s, u"imgFavs"_s, u"imgAbout"_s, u"tvCats"_s}));

    // On the data page the list and then its detail panel stand where the tiles stood.
    showPage("tsData");
    const QStringList cycle = tabCycleFrom(find<QWidget>("edSearch"));
    const qsizetype list = cycle.indexOf(u"vstList"_s);
    QCOMPARE(list, cycle.indexOf(u"btnClearFilter"_s) + 1);
    qsizetype last = list;
    for (QWidget* widget : tabStops()) {
        if (m_window->detailPanel()->isAncestorOf(widget)) {
            const qsizetype at = cycle.indexOf(widget->objectName());
            QVERIFY2(at > list, qPrintable(describe(widget)));
            last = std::max(last, at);
        }
    }
    QVERIFY(last > list);
    QCOMPARE(cycle.indexOf(u"lbemail"_s), last + 1);
}

void TestWindowAccessibility::keysActivateClickLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("key"); // 0: the screen reader's press action
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("location");
    QTest::newRow("favourites, Return") << u"imgFavs"_s << int(Qt::Key_Return) << u"tsData"_s << u"Favorites"_s;
    QTest::newRow("about, Space") << u"imgAbout"_s << int(Qt::Key_Space) << u"tsAbout"_s << u"About ..."_s;
    QTest::newRow("tile, keypad Enter") << u"imgQBracket"_s << int(Qt::Key_Enter) << u"tsData"_s << u"Bracket"_s;
    QTest::newRow("all templates, Space") << u"lbAll"_s << int(Qt::Key_Space) << u"tsData"_s << u"All templates"_s;
    QTest::newRow("about, press action") << u"imgAbout"_s << 0 << u"tsAbout"_s << u"About ..."_s;
}

void TestWindowAccessibility::keysActivateClickLabels()
{
    QFETCH(QString, label);
    QFETCH(int, key);
    QFETCH(QString, page);
    QFETCH(QString, location);
    start();
    auto* target = find<TClickLabel>(label.toLatin1().constData());
    focus(target);
    if (key == 0) {
        QAccessible::queryAccessibleInterface(target)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    } else {
        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    QCOMPARE(find<QStackedWidget>("pcMain")->currentWidget()->objectName(), page);
    QCOMPARE(find<QLabel>("lbWhere")->text(), location);

    // Other keys go on to the window: Ctrl+F still reaches the search box.
    if (target->isVisible()) {
        focus(target);
        QTest::keyClick(target, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(find<QWidget>("edSearch")->hasFocus());
    }
}

void TestWindowAccessibility::focusIsVisibleOnEveryControl()
{
    // A blinking caret would be caught in either phase.
    QApplication::styleHints()->setCursorFlashTime(0);
    start();
    for (const char* page : {"tsWelcome", "tsAbout", "tsData"}) {
        showPage(page);
        if (QTest::currentTestFailed())
            return;
        const QList<QWidget*> stops = tabStops();
        // Walked with the Tab key, as a person does: styles draw some focus frames only for a focus that came
        // from the keyboard.
        focus(find<QWidget>("edSearch"));
        QSet<QWidget*> visited;
        for (int step = 0; step <= stops.size(); ++step) {
            QHash<QWidget*, QImage> unfocused;
            for (QWidget* widget : stops) {
                if (!widget->hasFocus())
                    unfocused.insert(widget, seen(widget));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* widget = QApplication::focusWidget();
            QVERIFY(widget && unfocused.contains(widget));
            const int changed = contrastingChanges(unfocused.value(widget), seen(widget));
            // A caret or a one-pixel ring round the smallest control changes a dozen pixels or more.
            QVERIFY2(changed >= 10, qPrintable(describe(widget) + u" on "_s + QLatin1String(page) + u": "_s +
                                               QString::number(changed) + u" pixels change"_s));
            visited.insert(widget);
        }
        // Tab reaches every control that takes the focus; a group of radio buttons is one stop, the arrow keys
        // move within it.
        for (QWidget* widget : stops) {
            const auto reached = [&visited, widget](QWidget* stop) {
                const auto* radio = qobject_cast<QRadioButton*>(stop);
                return stop == widget || (radio && radio->autoExclusive() && stop->parent() == widget->parent() &&
                                          qobject_cast<QRadioButton*>(widget));
            };
            QVERIFY2(std::any_of(visited.cbegin(), visited.cend(), reached), qPrintable(describe(widget)));
        }
    }
    QApplication::styleHints()->setCursorFlashTime(1000);
}

void TestWindowAccessibility::ctrlDTogglesTheFocusedFavourite()
{
    start();
    QCOMPARE(find<QAction>("miAddToFavs")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    showPage("tsData");
    TTemplateListView* list = m_window->list();
    TTemplateListModel* model = m_window->listModel();
    list->setCurrentIndex(model->index(1, TTemplateListModel::ColTemplate));
    QTRY_VERIFY(m_window->detailPanel()->commandsEnabled());
    QVERIFY(!model->item(1)->Favourite);

    QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(model->item(1)->Favourite);
    QVERIFY(!model->item(0)->Favourite);
    QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(!model->item(1)->Favourite);
}

QTEST_MAIN(TestWindowAccessibility)
#include "test_window_accessibility.moc"
