/*
 * Qt Test cases for the flat-painted controls: turning TColor values into colours, the vertical
 * gradient image, the frame and button painting of TQvButtonedEdit and TQvComboBox, their drawn
 * text hints, their key handling and their properties set by name. Most painting cases put the
 * control in a TWindow next to a plain QLineEdit that takes focus first. They set the state with
 * synthetic enter, leave and move events or focus changes, then grab the control and compare
 * single pixels with expected colours. Cases where the custom look is switched off compare the
 * whole grab with a stock Qt widget of the same size and content.
 */
#include "localisation/PropertyAdapter.h"
#include "support/widgets/ColorValue.h"
#include "support/widgets/FlatPainting.h"
#include "support/widgets/QvButtonedEdit.h"
#include "support/widgets/QvComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The frame colours the painting cases expect: BorderIdle when the control is neither hot nor
// focused, BorderHot when the pointer entered it or it has focus.
const QColor BorderIdle(155, 185, 224);
const QColor BorderHot(219, 206, 153);

// A top-level window that notes key presses its children let travel on to it.
class TWindow final : public QWidget
{
public:
    // Counts the key presses its children left unaccepted; enterAndEscapeAreSwallowed expects it
    // to stay 0.
    int keysReached = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keysReached;
        // Leaves the event unaccepted, so counting does not change how the press is handled.
        event->ignore();
    }
};

// Event filter that records the key of each KeyPress reaching the watched object, before the
// object itself handles it.
class TKeyRecorder final : public QObject
{
public:
    QList<int> pressed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            pressed.append(static_cast<QKeyEvent*>(event)->key());
        // Returns the base result, false, so every recorded event still reaches the widget.
        return QObject::eventFilter(watched, event);
    }
};

// Shows and activates the window, then waits until it is active, because a widget only takes focus
// inside the active window. Returns false on timeout, and the callers turn that into a failure.
bool activate(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

QImage snapshot(QWidget& widget)
{
    // Converting to RGB32 gives every grab the same format, so whole-image comparisons and
    // pixelColor checks do not depend on the format the grab came in.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void sendEnter(QWidget* widget, QPoint at)
{
    // The same point serves as local and window position, and the global one is mapped from it.
    // The event is sent straight to the widget, so the real cursor never moves.
    QEnterEvent enter(at, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
}

void sendLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

void sendMove(QWidget* widget, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Counts the pixels for which match returns true, scanning every row and column.
int countPixels(const QImage& image, bool (*match)(QRgb))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += match(image.pixel(x, y)) ? 1 : 0;
    return count;
}

bool isRed(QRgb p)
{
    // Thresholds rather than exact equality let antialiased glyph pixels close to pure red count
    // as well.
    return qRed(p) >= 200 && qGreen(p) <= 80 && qBlue(p) <= 80;
}

bool isBlue(QRgb p)
{
    return qBlue(p) >= 200 && qRed(p) <= 80 && qGreen(p) <= 80;
}

// The controls' defaults, as the window uses them: the filter boxes are editable and insert nothing.
TQvComboBox* newCombo(QWidget* parent, bool editable = true)
{
    auto* combo = new TQvComboBox(parent);
    combo->addItems({u"Letters"_s, u"Labels"_s, u"Cards"_s});
    combo->setEditable(editable);
    // A 160 x 24 box at (10, 10); comboEditFieldStaysInsideFrame and the pointer positions below
    // derive their numbers from this size.
    combo->setGeometry(10, 10, 160, 24);
    return combo;
}

} // namespace

// Each *_data slot feeds rows to the slot of the same name, which reads them through QFETCH.
class TestQvControls final : public QObject
{
    Q_OBJECT

private slots:
    void resolvesColours_data();
    void resolvesColours();
    void gradientRows_data();
    void gradientRows();
    void gradientTruncatesTowardZero();

    void editFrame_data();
    void editFrame();
    void editWithoutCustomFrameLooksPlain_data();
    void editWithoutCustomFrameLooksPlain();

    void comboHotOnlyWhenEnteredOverButton_data();
    void comboHotOnlyWhenEnteredOverButton();
    void comboPainting_data();
    void comboPainting();
    void comboDefaultColourLooksPlain_data();
    void comboDefaultColourLooksPlain();
    void comboEditFieldStaysInsideFrame_data();
    void comboEditFieldStaysInsideFrame();

    void textHintOnlyWhenNeeded_data();
    void textHintOnlyWhenNeeded();
    void enterAndEscapeAreSwallowed_data();
    void enterAndEscapeAreSwallowed();
    void propertiesSetByName();
};

// RGB TColors keep red in the low byte: 0x00E0B99B splits into 9B, B9 and E0, that is 155, 185 and
// 224, the same colour as BorderIdle. The system colours are expected to map to the palette roles
// that resolvesColours sets.
void TestQvControls::resolvesColours_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("RGB, red in the low byte") << TColor(0x00E0B99B) << QColor(155, 185, 224);
    QTest::newRow("clDefault is no system colour") << clDefault << QColor(0, 0, 0);
    QTest::newRow("clWindow") << clWindow << QColor(1, 2, 3);
    QTest::newRow("clWindowText") << clWindowText << QColor(4, 5, 6);
    QTest::newRow("clBtnFace") << clBtnFace << QColor(7, 8, 9);
    QTest::newRow("clGrayText") << clGrayText << QColor(10, 11, 12);
}

void TestQvControls::resolvesColours()
{
    QFETCH(TColor, color);
    QFETCH(QColor, expected);
    // Each role gets a distinct colour, so a wrong role mapping shows up as a wrong value.
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Text, QColor(4, 5, 6));
    palette.setColor(QPalette::Button, QColor(7, 8, 9));
    // clGrayText is expected from the Disabled group's Text colour, not the Active one.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(10, 11, 12));
    QCOMPARE(ResolveColor(color, palette), expected);
    // Only plain RGB values round-trip. System colours and clDefault resolve through the palette,
    // so they cannot be rebuilt from the result.
    if (!IsSystemColor(color) && color != clDefault)
        QCOMPARE(ColorFromQColor(expected), color);
}

// topRow is the expected colour of row 0, and the bottom row must always equal bottom. In the 1 x
// 1 and single-row cases row 0 is the bottom row, so topRow equals bottom.
void TestQvControls::gradientRows_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("bottom");
    QTest::addColumn<QColor>("topRow");
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QColor idleTop(200, 219, 238);
    const QColor idleBottom(192, 212, 237);
    const QColor downTop(241, 175, 118);
    const QColor downBottom(241, 114, 14);
    QTest::newRow("1 x 1: the bottom colour only") << QSize(1, 1) << white << black << black;
    QTest::newRow("one row, wide") << QSize(40, 1) << downTop << downBottom << downBottom;
    QTest::newRow("narrower than the strip") << QSize(5, 10) << white << black << QColor(229, 229, 229);
    QTest::newRow("exactly the strip") << QSize(8, 15) << idleTop << idleBottom << QColor(199, 218, 237);
    QTest::newRow("one column past the strip") << QSize(9, 15) << downTop << downBottom << QColor(241, 170, 111);
    QTest::newRow("two rows, past two copies") << QSize(17, 2) << downTop << downBottom << QColor(241, 144, 66);
    QTest::newRow("falling and rising channels")
        << QSize(40, 7) << QColor(0, 255, 128) << QColor(255, 0, 128) << QColor(36, 218, 128);
}

void TestQvControls::gradientRows()
{
    QFETCH(QSize, size);
    QFETCH(QColor, top);
    QFETCH(QColor, bottom);
    QFETCH(QColor, topRow);
    const QImage image = FlatPainting::VerticalGradient(size, top, bottom);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.pixelColor(0, size.height() - 1), bottom);
    QCOMPARE(image.pixelColor(0, 0), topRow);
    for (int y = 0; y < size.height(); ++y) {
        // Every column from 1 on must copy column 0 exactly, because the gradient varies only by
        // row.
        for (int x = 1; x < size.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, y))
                QFAIL(qPrintable(u"column %1 of row %2 differs from the strip"_s.arg(x).arg(y)));
        }
    }

    // A zero width or a zero height must give a null image rather than an empty strip.
    QVERIFY(FlatPainting::VerticalGradient(QSize(0, size.height()), top, bottom).isNull());
    QVERIFY(FlatPainting::VerticalGradient(QSize(size.width(), 0), top, bottom).isNull());
}

void TestQvControls::gradientTruncatesTowardZero()
{
    // The step of 100 -> 97 over 9 rows is -21845.33 / 65536; rounding it down instead would make the
    // fourth row from the bottom 98.
    const QImage image = FlatPainting::VerticalGradient(QSize(3, 9), QColor(97, 0, 0), QColor(100, 0, 0));
    QList<int> reds;
    // Reading bottom-up from column 2 makes the list start with the bottom colour, 100, and end at
    // the top colour, 97.
    for (int y = image.height() - 1; y >= 0; --y)
        reds.append(qRed(image.pixel(2, y)));
    QCOMPARE(reds, (QList<int>{100, 99, 99, 99, 98, 98, 98, 97, 97}));
}

// Every state starts with focus on the other line edit. 'focus moved' checks that losing focus
// brings back the idle frame even while the pointer is still over the edit.
void TestQvControls::editFrame_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("frame");
    QTest::newRow("idle") << u"idle"_s << BorderIdle;
    QTest::newRow("pointer over it") << u"hot"_s << BorderHot;
    QTest::newRow("pointer gone") << u"left"_s << BorderIdle;
    QTest::newRow("focused") << u"focused"_s << BorderHot;
    QTest::newRow("focus moved on while the pointer stays") << u"focus moved"_s << BorderIdle;
}

void TestQvControls::editFrame()
{
    QFETCH(QString, state);
    QFETCH(QColor, frame);
    TWindow window;
    window.resize(200, 100);
    auto* edit = new TQvButtonedEdit(&window);
    edit->setGeometry(10, 10, 160, 24);
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 50, 160, 24);
    QVERIFY(activate(window));
    // Focus starts elsewhere, so only the state steps below can make the edit focused.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    if (state == u"hot" || state == u"left" || state == u"focus moved")
        sendEnter(edit, QPoint(20, 10));
    if (state == u"left")
        sendLeave(edit);
    if (state == u"focused" || state == u"focus moved") {
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
    }
    if (state == u"focus moved") {
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
    }

    const QImage image = snapshot(*edit);
    const int mid = image.height() / 2;
    const QColor base = edit->palette().color(QPalette::Base);
    // The frame is one pixel wide: the outer ring has the frame colour on all four sides, and the
    // next two pixels inward show the Base colour.
    QCOMPARE(image.pixelColor(0, mid), frame);
    QCOMPARE(image.pixelColor(image.width() - 1, mid), frame);
    QCOMPARE(image.pixelColor(image.width() / 2, 0), frame);
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 1), frame);
    QCOMPARE(image.pixelColor(1, mid), base);
    QCOMPARE(image.pixelColor(2, mid), base);
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 3), base);
}

void TestQvControls::editWithoutCustomFrameLooksPlain_data()
{
    QTest::addColumn<bool>("frameless");
    QTest::addColumn<bool>("hot");
    QTest::newRow("BorderColor clDefault") << false << false;
    QTest::newRow("BorderColor clDefault, pointer over it") << false << true;
    QTest::newRow("no border") << true << false;
    QTest::newRow("no border, pointer over it") << true << true;
}

void TestQvControls::editWithoutCustomFrameLooksPlain()
{
    QFETCH(bool, frameless);
    QFETCH(bool, hot);
    TQvButtonedEdit edit;
    QLineEdit plain;
    // The cast gives the initializer list a single element type. Both widgets get the same size,
    // text and frame setting, so their grabs can match pixel for pixel.
    for (QLineEdit* e : {static_cast<QLineEdit*>(&edit), &plain}) {
        e->resize(160, 24);
        e->setText(u"Invoice"_s);
        e->setFrame(!frameless);
    }
    if (!frameless)
        edit.setBorderColor(clDefault); // after the custom frame was on: the style's frame comes back
    if (hot) {
        for (QLineEdit* e : {static_cast<QLineEdit*>(&edit), &plain})
            sendEnter(e, QPoint(20, 10));
    }
    // The whole images must be equal, so any custom frame or hot colour left over fails the
    // comparison.
    QCOMPARE(snapshot(edit), snapshot(plain));
}

void TestQvControls::comboHotOnlyWhenEnteredOverButton_data()
{
    QTest::addColumn<int>("fromRight"); // where the pointer enters, in pixels from the right edge
    QTest::addColumn<bool>("hot");
    // The hot zone is the rightmost zone pixels, where zone is the style's scroll-bar extent plus
    // 4. The rows test both sides of its left edge: entering zone pixels from the right is hot,
    // entering zone + 1 pixels from the right is not.
    const int zone = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    QTest::newRow("over the text") << 120 << false;
    QTest::newRow("just left of the zone") << zone + 1 << false;
    QTest::newRow("first pixel of the zone") << zone << true;
    QTest::newRow("over the button") << 4 << true;
}

void TestQvControls::comboHotOnlyWhenEnteredOverButton()
{
    QFETCH(int, fromRight);
    QFETCH(bool, hot);
    TWindow window;
    TQvComboBox* combo = newCombo(&window);
    const int mid = combo->height() / 2;

    // x is width - fromRight; with width 160 and fromRight 120 that gives x = 40, over the text.
    sendEnter(combo, QPoint(combo->width() - fromRight, mid));
    QCOMPARE(combo->isHot(), hot);
    // Moving onto the button changes nothing: only entering decides.
    sendMove(combo, QPoint(combo->width() - 4, mid));
    QCOMPARE(combo->isHot(), hot);
    QCOMPARE(snapshot(*combo).pixelColor(0, mid), hot ? BorderHot : BorderIdle);

    // Leaving always clears the hot state, however the pointer entered.
    sendLeave(combo);
    QVERIFY(!combo->isHot());
    QCOMPARE(snapshot(*combo).pixelColor(0, mid), BorderIdle);
}

void TestQvControls::comboPainting_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("frame");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("bottom");
    QTest::addColumn<QString>("arrow");
    const QColor idleTop(200, 219, 238);
    const QColor idleBottom(192, 212, 237);
    const QColor hotTop(255, 253, 235);
    const QColor hotBottom(255, 218, 89);
    const QColor downTop(241, 175, 118);
    const QColor downBottom(241, 114, 14);
    // Hot and focused share one look. The open list uses the down colours with a white arrow, and
    // disabled keeps the idle colours with an embossed arrow.
    QTest::newRow("idle") << u"idle"_s << BorderIdle << idleTop << idleBottom << u"black"_s;
    QTest::newRow("pointer entered over the button") << u"hot"_s << BorderHot << hotTop << hotBottom << u"black"_s;
    QTest::newRow("focused") << u"focused"_s << BorderHot << hotTop << hotBottom << u"black"_s;
    QTest::newRow("focused, list open") << u"open"_s << BorderHot << downTop << downBottom << u"white"_s;
    QTest::newRow("disabled") << u"disabled"_s << BorderIdle << idleTop << idleBottom << u"embossed"_s;
}

void TestQvControls::comboPainting()
{
    QFETCH(QString, state);
    QFETCH(QColor, frame);
    QFETCH(QColor, top);
    QFETCH(QColor, bottom);
    QFETCH(QString, arrow);
    TWindow window;
    window.resize(200, 100);
    TQvComboBox* combo = newCombo(&window);
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 50, 160, 24);
    QVERIFY(activate(window));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Enters 4 pixels from the right edge, which is inside the button.
    if (state == u"hot")
        sendEnter(combo, QPoint(combo->width() - 4, 5));
    if (state == u"focused" || state == u"open") {
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
    }
    if (state == u"open") {
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        QVERIFY(combo->isListOpen());
    }
    if (state == u"disabled")
        combo->setEnabled(false);

    // The grab is taken while the list is open, and the popup is closed afterwards so it does not
    // outlive the case.
    const QImage image = snapshot(*combo);
    if (state == u"open") {
        combo->hidePopup();
        QVERIFY(!combo->isListOpen());
    }
    const QRect button = combo->buttonRect();
    // The button is expected as a 15-pixel strip at the right edge that spans the full height;
    // with width 160 it starts at x = 145.
    QCOMPARE(button, QRect(combo->width() - 15, 0, 15, combo->height()));
    const int mid = image.height() / 2;

    QCOMPARE(image.pixelColor(0, mid), frame);
    // The button's rightmost column is also the frame's right side.
    QCOMPARE(image.pixelColor(button.right(), mid), frame);
    QCOMPARE(image.pixelColor(button.left() + 2, 0), frame);
    QCOMPARE(image.pixelColor(1, mid), combo->palette().color(QPalette::Base));

    // The expected gradient is built at the button's size, so its row y gives the colour of the
    // button's row y. Column 1 inside the button keeps the frame out of the check.
    const QImage gradient = FlatPainting::VerticalGradient(button.size(), top, bottom);
    for (int y : {1, button.height() / 2, button.height() - 2})
        QCOMPARE(image.pixelColor(button.left() + 1, y), gradient.pixelColor(0, y));

    // cx and cy are the button's centre. The four points checked next must all carry the arrow's
    // ink colour.
    const int cx = button.left() + button.width() / 2;
    const int cy = button.top() + button.height() / 2;
    const QColor white(255, 255, 255);
    const QColor grey(128, 128, 128);
    const QColor ink = arrow == u"embossed" ? grey : arrow == u"white" ? white : QColor(0, 0, 0);
    for (const QPoint corner : {QPoint(cx - 2, cy - 1), QPoint(cx + 2, cy - 1), QPoint(cx, cy), QPoint(cx, cy + 1)})
        QCOMPARE(image.pixelColor(corner), ink);
    // A point beside the arrow must still show the gradient, which proves the arrow is not drawn
    // as a filled block.
    QCOMPARE(image.pixelColor(cx - 2, cy), gradient.pixelColor(cx - 2 - button.left(), cy));
    // The embossed arrow adds white pixels to the right of and below the grey one; otherwise those
    // spots show the gradient.
    if (arrow == u"embossed") {
        QCOMPARE(image.pixelColor(cx + 3, cy), white);
        QCOMPARE(image.pixelColor(cx + 1, cy + 2), white);
    } else {
        QCOMPARE(image.pixelColor(cx + 1, cy + 2), gradient.pixelColor(cx + 1 - button.left(), cy + 2));
    }
}

void TestQvControls::comboDefaultColourLooksPlain_data()
{
    QTest::addColumn<bool>("editable");
    QTest::newRow("editable") << true;
    QTest::newRow("drop-down list") << false;
}

void TestQvControls::comboDefaultColourLooksPlain()
{
    QFETCH(bool, editable);
    // The window is shown without waiting for activation, because this case needs no focus.
    QWidget window;
    TQvComboBox* combo = newCombo(&window, editable);
    auto* plain = new QComboBox(&window);
    plain->addItems({u"Letters"_s, u"Labels"_s, u"Cards"_s});
    plain->setEditable(editable);
    plain->setGeometry(10, 50, 160, 24);
    window.show();
    combo->setBorderColor(clDefault); // after the custom painting was on: the style's painting comes back
    for (QComboBox* box : {static_cast<QComboBox*>(combo), plain})
        sendEnter(box, QPoint(box->width() - 4, 5));
    // The grab must equal the stock box's pixel for pixel after the pointer enters over the
    // button, so no hot painting may remain.
    QCOMPARE(snapshot(*combo), snapshot(*plain));
    // For editable boxes the line edit must also sit exactly where the style places it.
    if (editable)
        QCOMPARE(combo->lineEdit()->geometry(), plain->lineEdit()->geometry());
}

void TestQvControls::comboEditFieldStaysInsideFrame_data()
{
    // buttonWidth is set before measuring; a fontPixels of 0 keeps the default font.
    QTest::addColumn<int>("buttonWidth");
    QTest::addColumn<int>("fontPixels");
    QTest::newRow("defaults") << 13 << 0;
    QTest::newRow("wide button") << 40 << 0;
    QTest::newRow("tall font") << 13 << 30;
}

void TestQvControls::comboEditFieldStaysInsideFrame()
{
    QFETCH(int, buttonWidth);
    QFETCH(int, fontPixels);
    QWidget window;
    TQvComboBox* combo = newCombo(&window);
    window.show();
    combo->setButtonWidth(buttonWidth);
    if (fontPixels > 0) {
        QFont font = combo->font();
        font.setPixelSize(fontPixels);
        combo->setFont(font);
    }
    // Within the frame's ring and the two rings inside it; the frame's right column is the button's left.
    const QRect inside(3, 3, combo->width() - buttonWidth - 7, combo->height() - 6);
    // With the 160 x 24 box and a button width of 13, inside covers x 3 to 142 and y 3 to 20. A
    // 30-pixel font must not push the field past those bounds, and an empty field fails as well.
    const QRect field = combo->lineEdit()->geometry();
    QVERIFY2(!field.isEmpty() && inside.contains(field),
             qPrintable(u"field %1,%2 %3x%4"_s.arg(field.x()).arg(field.y()).arg(field.width()).arg(field.height())));
}

// ownHint is true only where the control should draw its own hint: the native hint is off, the
// control is unfocused and it holds no text. The 'list' control is a non-editable combo, which
// shows no hint at all.
void TestQvControls::textHintOnlyWhenNeeded_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("native");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ownHint");
    for (const QString& control : {u"edit"_s, u"combo"_s}) {
        const QByteArray name = control.toLatin1();
        QTest::addRow("%s: native hint", name.constData()) << control << true << false << QString() << false;
        QTest::addRow("%s: drawn", name.constData()) << control << false << false << QString() << true;
        QTest::addRow("%s: focused", name.constData()) << control << false << true << QString() << false;
        QTest::addRow("%s: text typed", name.constData()) << control << false << false << u"ab"_s << false;
    }
    QTest::newRow("combo: drop-down list") << u"list"_s << false << false << QString() << false;
}

void TestQvControls::textHintOnlyWhenNeeded()
{
    QFETCH(QString, control);
    QFETCH(bool, native);
    QFETCH(bool, focused);
    QFETCH(QString, text);
    QFETCH(bool, ownHint);
    TWindow window;
    window.resize(200, 100);
    // The controls draw their hint in grey text, Qt its placeholder in its own colour; here they differ.
    QPalette palette = window.palette();
    // Disabled Text is red and the placeholder is blue, so isRed finds the controls' hint and
    // isBlue finds Qt's placeholder.
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::red);
    palette.setColor(QPalette::PlaceholderText, Qt::blue);
    window.setPalette(palette);

    QWidget* widget = nullptr;
    if (control == u"edit") {
        auto* edit = new TQvButtonedEdit(&window);
        edit->setGeometry(10, 10, 160, 24);
        edit->setPlaceholderText(u"Search"_s);
        edit->setText(text);
        edit->setNativeTextHint(native);
        widget = edit;
    } else {
        // Only the 'combo' rows make the box editable; 'list' builds a drop-down list.
        TQvComboBox* combo = newCombo(&window, control == u"combo");
        combo->setTextHint(u"Kind"_s);
        combo->setEditText(text);
        combo->setNativeTextHint(native);
        widget = combo;
    }
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 50, 160, 24);
    QVERIFY(activate(window));
    (focused ? widget : other)->setFocus();
    // Focus goes either to the control or to the other edit, so the 'focused' rows check that the
    // hint hides while the control has focus.
    QTRY_VERIFY((focused ? widget : other)->hasFocus());

    const QImage image = snapshot(*widget);
    // Red pixels must appear exactly when the control drew its own hint.
    QCOMPARE(countPixels(image, isRed) > 0, ownHint);
    // Without the native hint Qt's placeholder must never show. With the native hint and empty
    // text it must show.
    if (!native)
        QCOMPARE(countPixels(image, isBlue), 0);
    else if (text.isEmpty())
        QVERIFY2(countPixels(image, isBlue) > 0, "Qt's own placeholder should show");
}

void TestQvControls::enterAndEscapeAreSwallowed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    for (const QString& control : {u"edit"_s, u"combo"_s}) {
        const QByteArray name = control.toLatin1();
        QTest::addRow("%s: Return", name.constData()) << control << int(Qt::Key_Return);
        QTest::addRow("%s: Enter", name.constData()) << control << int(Qt::Key_Enter);
        QTest::addRow("%s: Escape", name.constData()) << control << int(Qt::Key_Escape);
    }
}

void TestQvControls::enterAndEscapeAreSwallowed()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    TWindow window;
    window.resize(200, 100);
    QWidget* widget = nullptr;
    TQvComboBox* combo = nullptr;
    if (control == u"edit") {
        auto* edit = new TQvButtonedEdit(&window);
        edit->setText(u"memo"_s);
        widget = edit;
    } else {
        // With its default insert policy a plain editable box would add the typed text as an item.
        combo = newCombo(&window);
        combo->setEditText(u"memo"_s);
        widget = combo;
    }
    // The filter records the presses that reach the control itself, and the window's counter shows
    // whether any went further.
    TKeyRecorder recorder;
    widget->installEventFilter(&recorder);
    QVERIFY(activate(window));
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());

    // Qt::Key(key) turns the int column back into a key code for keyClick.
    QTest::keyClick(widget, Qt::Key(key));
    // Exactly one press arrived and none travelled on to the window, so the control consumed it.
    QCOMPARE(recorder.pressed, QList<int>{key});
    QCOMPARE(window.keysReached, 0);
    if (combo) {
        // The box still has 3 items and keeps the typed text: Return inserted no item, and none of
        // the keys replaced or cleared the text.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentText(), u"memo"_s);
    } else {
        QCOMPARE(static_cast<QLineEdit*>(widget)->text(), u"memo"_s);
    }
}

void TestQvControls::propertiesSetByName()
{
    // The language files reach the texts and colours by name and give colours as decimal numbers.
    const auto set = [](QObject* object, QStringView name, const QString& text) {
        QString error;
        const bool ok = PropertyAdapter::SetPropertyFromText(object, name, text, error);
        // Logs the setter's error text on failure, so a failing QVERIFY shows the reason.
        if (!ok)
            qWarning("%s", qPrintable(error));
        return ok;
    };
    TQvComboBox combo;
    combo.setEditable(true);
    // Decimal 255 is 0x0000FF, stored unchanged as the TColor.
    QVERIFY(set(&combo, u"BorderColor", u"255"_s));
    QCOMPARE(combo.borderColor(), TColor(0x0000FF));
    // A system colour also passes as its decimal number and comes back as the same constant.
    QVERIFY(set(&combo, u"FocusedColor", QString::number(clBtnFace)));
    QCOMPARE(combo.focusedColor(), clBtnFace);
    // A size is no text: language files may not set it.
    const int buttonWidth = combo.buttonWidth();
    QVERIFY(!set(&combo, u"ButtonWidth", u"20"_s));
    QCOMPARE(combo.buttonWidth(), buttonWidth);
    // TextHint set on the combo must end up as the placeholder of its line edit.
    QVERIFY(set(&combo, u"TextHint", u"Kind"_s));
    QCOMPARE(combo.lineEdit()->placeholderText(), u"Kind"_s);

    TQvButtonedEdit edit;
    // 16711680 is 0xFF0000 written in decimal.
    QVERIFY(set(&edit, u"BorderColorHot", u"16711680"_s));
    QCOMPARE(edit.borderColorHot(), TColor(0xFF0000));
    QVERIFY(set(&edit, u"TextHint", u"Search"_s));
    QCOMPARE(edit.placeholderText(), u"Search"_s);
    QVERIFY(set(&edit, u"AccessibleName", u"Search text"_s));
    QCOMPARE(edit.accessibleName(), u"Search text"_s);
    QVERIFY(set(&edit, u"AccessibleDescription", u"A magnifier"_s));
    QCOMPARE(edit.accessibleDescription(), u"A magnifier"_s);
}

QTEST_MAIN(TestQvControls)
#include "test_qvcontrols.moc"
