#include "catalogue/CatalogueCodes.h"
#include "catalogue/FileNaming.h"

#include <QTest>

using namespace CatalogueCodes;
using namespace Qt::StringLiterals;

// The code tables against the names the catalogue's files carry: every paper code, orientation mark and
// extension once, each name written out as catalogue makers write it, not built from the tables.
class TestCatalogueCodes final : public QObject
{
    Q_OBJECT

private slots:
    void variantNames_data();
    void variantNames();
    void formatOrders();
    void baseNameAndThumbnails();
};

void TestCatalogueCodes::variantNames_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("tail");
    const auto row = [](const char* name, TPaper paper, bool landscape, TFormat format, const char* page,
                        const char* tail) {
        QTest::newRow(name) << int(paper) << landscape << int(format) << QString::fromLatin1(page)
                            << QString::fromLatin1(tail);
    };
    row("A3 pdf", TPaper::A3, false, TFormat::Pdf, "", "-A3.pdf");
    row("A4 landscape eps", TPaper::A4, true, TFormat::Eps, "#1", "-A4-L#1.eps");
    row("A5 svg page 01", TPaper::A5, false, TFormat::Svg, "#01", "-A5#01.svg");
    row("Letter landscape doc", TPaper::Letter, true, TFormat::Doc, "", "-Letter-L.doc");
    row("Legal odg", TPaper::Legal, false, TFormat::Odg, "", "-Legal.odg");
    row("Legal landscape odt", TPaper::Legal, true, TFormat::Odt, "", "-Legal-L.odt");
    row("screen ppt", TPaper::Screen, false, TFormat::Ppt, "", ".ppt");
    row("screen odp", TPaper::Screen, false, TFormat::Odp, "", ".odp");
    row("screen pdf", TPaper::Screen, false, TFormat::Pdf, "", ".pdf");
}

void TestCatalogueCodes::variantNames()
{
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(int, format);
    QFETCH(QString, page);
    QFETCH(QString, tail);

    // The name Open, Save as, preview and print use...
    TTemplateItem item;
    item.ID = u"104"_s;
    item.SetFileBase(u"s1\\t2\\104\\104-EN-s1-t2"_s);
    QCOMPARE(FileNaming::TemplateFileName(u"/data/EN/"_s, item, TFormat(format), TPaper(paper), landscape, page),
             u"/data/EN/s1/t2/104/104-EN-s1-t2"_s + tail);

    // ...and the listing parser reads it back into the same codes and availability flag.
    const QByteArray bytes = tail.toLatin1();
    const FileNaming::TNameTail parts =
        FileNaming::ParseNameTail({bytes.constData(), size_t(bytes.size())}, FileNaming::TNameKind::TemplateFile);
    QCOMPARE(int(parts.fault), int(FileNaming::TNameTail::TFault::None));
    QCOMPARE(parts.paper, paper);
    QCOMPARE(parts.orient, landscape ? 1 : 0);
    QCOMPARE(parts.format, format);
    QCOMPARE(FileNaming::AvailabilitySlot(parts), AvailIndex(landscape ? 1 : 0, paper, format));
    QCOMPARE(FileNaming::IsPageSeriesFormat(format), !page.isEmpty());
}

void TestCatalogueCodes::formatOrders()
{
    const auto names = [](const auto& formats) {
        QStringList list;
        for (const TFormat format : formats)
            list << FormatExt(format).toString();
        return list.join(u' ');
    };
    // The format code: the order of the availability flags.
    QCOMPARE(FormatExts.size(), size_t(FormatCount));
    QCOMPARE(names(std::array{TFormat::Pdf, TFormat::Eps, TFormat::Svg, TFormat::Doc, TFormat::Ppt, TFormat::Odg,
                              TFormat::Odt, TFormat::Odp}),
             u"pdf eps svg doc ppt odg odt odp"_s);
    // The Tag: the order the buttons are shown in and settings files store.
    QCOMPARE(names(FormatsByTag), u"pdf eps svg odg odt odp doc ppt"_s);
    for (int tag = 0; tag < FormatCount; ++tag)
        QCOMPARE(TagOfFormat(FormatsByTag[tag]), tag);
    // The order in which the commands pick a format.
    QCOMPARE(names(FormatCommandOrder), u"pdf eps svg doc ppt odg odp odt"_s);
    QVERIFY(IsPresentationFormat(TFormat::Ppt) && IsPresentationFormat(TFormat::Odp));
    QVERIFY(!IsPresentationFormat(TFormat::Pdf) && !IsPresentationFormat(TFormat::Odt));
}

void TestCatalogueCodes::baseNameAndThumbnails()
{
    QCOMPARE(ComposeBaseName(u"se04", u"CS", u"classic", u"mono"), u"se04-CS-classic-mono"_s);
    QCOMPARE(FileNaming::ThumbPath(u"classic\\mono\\se04\\se04-CS-classic-mono"_s, u"se04"_s),
             u"classic\\mono\\se04\\_thumbs\\se04-CS-classic-mono"_s);
    QCOMPARE(LandscapeMark, QLatin1String("-L"));
}

QTEST_GUILESS_MAIN(TestCatalogueCodes)
#include "test_catalogue_codes.moc"
