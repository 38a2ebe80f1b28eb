/*
 * Writes the catalogues the checker's tests run over: a clean one with nothing to report, a broken
 * one holding each defect of the test's table, and the small example a Markdown page documents.
 * Every writer goes through a TFixtureBuilder, whose helpers lay out style, theme and template
 * folders, thumbnails and raw files below the fixture's program folder. Two local helpers build
 * language file text in memory or read a language file the program ships. The example writer first
 * pulls the page's fenced blocks by name, then writes the files its list names and picks each
 * file's bytes by its kind.
 */
#include "CheckFixtures.h"

#include "localisation/LanguageFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace CheckFixtures {

namespace {

// Joins the parts into a language file: the header section with the display name, then a constants
// section and the form section whose keys the checker compares between languages. Nothing is
// appended after texts, so it should end in a newline; constants "a=b\n" and texts "c=d\n" end the
// result in "[constants]\na=b\n\n[TfrmBKView]\nc=d\n".
QByteArray languageFile(const QByteArray& name, const QByteArray& constants, const QByteArray& texts)
{
    return "[quorvanta language file]\nlanguagename=" + name + "\n\n[constants]\n" + constants + "\n[TfrmBKView]\n" +
           texts;
}

// The fenced blocks of a Markdown page that follow a line "<!-- example: NAME -->", by name.
QHash<QString, QString> exampleBlocks(const QString& page)
{
    // Static, so the pattern is compiled once; it is anchored at both ends, so the marker must
    // fill the whole line and the name may hold no white space.
    static const QRegularExpression marker(QStringLiteral("^<!-- example: (\\S+) -->$"));
    QHash<QString, QString> blocks;
    const QStringList lines = page.split(u'\n');
    // Stops one line short of the end because a marker only counts when the next line opens a
    // fence, so a marker on the last line is ignored.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QRegularExpressionMatch match = marker.match(lines[i]);
        if (!match.hasMatch() || !lines[i + 1].startsWith(QStringLiteral("```")))
            continue;
        // The block starts after the opening fence and takes lines up to the next line starting
        // with three backticks, or to the page's end if none closes it. Each line gets its newline
        // back: "<!-- example: files -->", "```", "a", "b", "```" gives files = "a\nb\n".
        QString block;
        for (qsizetype j = i + 2; j < lines.size() && !lines[j].startsWith(QStringLiteral("```")); ++j)
            block += lines[j] + u'\n';
        // A name met twice keeps the later block, as QHash::insert replaces the value; the outer
        // loop resumes on the line after the marker, so a block's own lines are scanned for
        // markers too.
        blocks.insert(match.captured(1), block);
    }
    return blocks;
}

QByteArray shippedLanguageFile(const QString& name)
{
    // The folder comes from a macro the build defines; name is the last part of a path from the
    // example's list.
    QFile file(QStringLiteral(BRACKORA_LANGS_DIR) + u'/' + name);
    // A missing file only warns: the file stays closed, readAll then yields an empty array, and
    // the example gets an empty language file.
    if (!file.open(QIODevice::ReadOnly))
        qWarning("no shipped language file %s", qPrintable(name));
    return file.readAll();
}

} // namespace

// Both languages get the same styles, themes, templates and file sets, so neither has a file,
// entry or text the other lacks; cleanCatalogue expects 8 entries over the two folders.
void WriteCleanCatalogue(TFixtureBuilder& fixture)
{
    for (const QString& lang : {QStringLiteral("EN"), QStringLiteral("CS")}) {
        fixture.writeStyles({{"s1", "Classic"}, {"s2", "Modern"}}, lang);
        fixture.writeThemes({{"t1", "Plain"}}, lang);
        // Template 200 has no name attribute, unlike 100; cleanCatalogue expects no finding, so
        // this is not a defect.
        fixture.writeTemplates(
            QStringLiteral("<kind name=\"Bracket\" label=\"Brackets\"><group name=\"Single\">"
                           "<sub name=\"Small\"><template id=\"100\" name=\"Eight\">players</template>"
                           "<template id=\"200\">sheet</template></sub></group></kind>"),
            lang);
        // A page series with its thumbnail series, a screen presentation, the generic landscape thumbnail.
        fixture.addTemplateFiles("s1", "t1", "100", {"-A4.pdf", "-A4-L.pdf", "-A4#1.eps", "-A4#2.eps", ".odp"}, lang);
        // Each file variant here has its thumbnail; onlyFileNeedsThumbnail shows a lone file with
        // none is reported as thumbnail-missing.
        fixture.addThumbs("s1", "t1", "100", {"-A4#1.gif", "-A4#2.gif", "-L.gif"}, lang);
        // A series numbered with two digits and the generic portrait thumbnail.
        fixture.addTemplateFiles("s2", "t1", "100", {"-Letter.pdf", "-A3#01.svg", "-A3#02.svg"}, lang);
        fixture.addThumbs("s2", "t1", "100", {".gif", "-A3#01.gif", "-A3#02.gif"}, lang);
        // Template 200 gets one file per style: a screen format without paper code in s1 and an A5
        // landscape document in s2, each with a matching thumbnail.
        fixture.addTemplateFiles("s1", "t1", "200", {".ppt"}, lang);
        fixture.addThumbs("s1", "t1", "200", {"-L.gif"}, lang);
        fixture.addTemplateFiles("s2", "t1", "200", {"-A5-L.doc"}, lang);
        fixture.addThumbs("s2", "t1", "200", {"-A5-L.gif"}, lang);
    }
    // Both language files set the same constant and the same form text, so neither
    // lang-missing-constant nor lang-missing-text arises; the broken catalogue breaks exactly this
    // balance.
    fixture.writeFile("EN/res/Langs/main.EN.lng",
                      languageFile("English", "ls_empty=Nothing here\n", "lbStatus.Caption=Loading ...\n"));
    fixture.writeFile("CS/res/Langs/main.CS.lng",
                      languageFile("Cestina", "ls_empty=Nic tu neni\n", "lbStatus.Caption=Nacitam ...\n"));
}

void WriteBrokenCatalogue(TFixtureBuilder& fixture)
{
    // EN: the load reads everything; what it skips, doubles or never reaches is wrong.
    fixture.writeFile("EN/styles.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<styles>\n"
                                       "  <style id=\"s1\">Classic</style>\n"
                                       "  <style id=\"s2\">Modern</style>\n"
                                       "  <style id=\"s1\">Classic again</style>\n"
                                       "  <style id=\"a/b\">Slash</style>\n"
                                       "  <style id=\"s3\"></style>\n"
                                       "  <style id=\"x=y\">Equals</style>\n"
                                       "</styles>\n");
    fixture.writeFile("EN/themes.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<themes>\n"
                                       "  <theme id=\"t1\">Plain</theme>\n"
                                       "  <theme id=\"t2\">Dark</theme>\n"
                                       "  <theme id=\"  \">Blank</theme>\n"
                                       "  <theme id=\"t1\">Plain again</theme><![CDATA[Dark]]>\n"
                                       "</themes>\n");
    fixture.writeFile(
        "EN/templates.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<templates>\n"
        "  <kind name=\"Bracket\">\n"
        "    <group name=\"G\">\n"
        "      <sub name=\"S\">\n"
        "        <template id=\"100\" name=\"A\">ok</template>\n"
        "        <template id=\"101\" name=\"B\">no files</template>\n"
        "        <template id=\"100\" name=\"A2\">again</template>\n"
        "        <template id=\"../x\" name=\"C\">up</template>\n"
        "      </sub>\n"
        "    </group>\n"
        "  </kind>\n"
        "  <kind label=\"Nameless\"><group name=\"H\"><sub name=\"T\"><template id=\"300\"/></sub></group></kind>\n"
        "</templates>\n");
    // All files are for template 100 in s1; the A5 series of pages 1 and 2 is the good one, and
    // the last four names carry a wrong paper code, letter case, extension, and a page number on a
    // PDF.
    fixture.addTemplateFiles("s1", "t1", "100",
                             {"-A4.pdf", "-A4-L.pdf",
                              // a gap, mixed numbering, a first page with three digits, a good series
                              "-A4#1.eps", "-A4#2.eps", "-A4#4.eps", "-A4#1.svg", "-A4#02.svg", "-A4-L#001.eps",
                              "-A5#1.eps", "-A5#2.eps",
                              // names no entry reaches
                              "-B5.pdf", "-a4.odt", "-A4.docx", "-A4#1.pdf"});
    // A CS file inside the EN folder and a file in the subfolder old/: no entry reaches either
    // name.
    fixture.writeFile("EN/s1/t1/100/100-CS-s1-t1-A4.pdf");
    fixture.writeFile("EN/s1/t1/100/old/100-EN-s1-t1-A4.pdf");
    // A4 landscape has no thumbnail; the A5 series has one page of thumbnails for two pages of files.
    fixture.addThumbs("s1", "t1", "100", {"-A4.gif", "-A5#1.gif"});
    // A .gif name whose bytes are no GIF, and a real GIF under a .png name, both in the _thumbs
    // folder addThumbs fills.
    fixture.writeFile("EN/s1/t1/100/_thumbs/100-EN-s1-t1-A3.gif", "not a picture");
    fixture.writeFile("EN/s1/t1/100/_thumbs/100-EN-s1-t1-A4.png", TFixtureBuilder::tinyGif());
    // A template folder for an id no template has, a stray file directly in a style folder, and a
    // folder zz for which no style exists.
    fixture.writeFile("EN/s1/t1/999/999-EN-s1-t1-A4.pdf");
    fixture.writeFile("EN/s1/stray.txt");
    fixture.writeFile("EN/zz/t1/100/100-EN-zz-t1-A4.pdf");
    // The folders of the style without display name and of the style read as "x" are no news.
    fixture.writeFile("EN/s3/t1/100/100-EN-s3-t1-A4.pdf");
    fixture.makeFolder("EN/x");
    // str_screen is the constant CS lacks, reported on the CS file as lang-missing-constant.
    fixture.writeFile("EN/res/Langs/main.EN.lng", languageFile("English", "ls_empty=Nothing here\nstr_screen=Screen\n",
                                                               "lbStatus.Caption=Loading ...\n"));

    // CS: every catalogue file fails in its own way.
    fixture.writeFile("CS/styles.xml", "<?xml version=\"1.0\"?>\n"
                                       "<styles>\n"
                                       "  <style id=\"s1\">Classic</styles>\n");
    fixture.writeFile("CS/themes.xml", "<?xml version=\"1.0\"?>\n"
                                       "<!DOCTYPE themes>\n"
                                       "<themes><theme id=\"t1\">Plain</theme></themes>\n");
    fixture.writeFile("CS/templates.xml", "<?xml version=\"1.0\"?>\n"
                                          "<templates>\n"
                                          "  <kind name=\"Set\">\n"
                                          "    <group name=\"G\">\n"
                                          "      <sub name=\"S\">\n"
                                          "        <template id=\"200\"/>\n"
                                          "        <!-- a comment is at home anywhere -->\n"
                                          "        <?editor fold?>\n"
                                          "        the rest follows\n"
                                          "        <template id=\"201\"/>\n"
                                          "      </sub>\n"
                                          "    </group>\n"
                                          "  </kind>\n"
                                          "</templates>\n");
    // imgAbout.Hint is set only in CS, so EN's file is reported; the finding names the key
    // upper-cased with its section, as TFRMBKVIEW.IMGABOUT.HINT.
    fixture.writeFile(
        "CS/res/Langs/main.CS.lng",
        languageFile("Cestina", "ls_empty=Nic tu neni\n", "lbStatus.Caption=Nacitam ...\nimgAbout.Hint=O programu\n"));
    // Larger than a language file may be; sparse, so it costs nothing.
    // A stray zero byte in UTF-8 text: the checker reads the files as the window does and names the line.
    fixture.writeFile("CS/res/Langs/nul.CS.lngu", QByteArray("[constants]\nk=a\0b\n", 18));
    // writeFile returns the path of the empty file; resize then grows it to one byte past
    // LanguageFile::MaxFileSize.
    QFile big(fixture.writeFile("CS/res/Langs/big.CS.lng"));
    if (big.open(QIODevice::ReadWrite))
        big.resize(LanguageFile::MaxFileSize + 1);

    // DE: no style, a catalogue file that is no regular file, one missing, and no language files.
    fixture.writeFile("DE/styles.xml", "<?xml version=\"1.0\"?>\n<styles/>\n");
    // themes.xml is a named pipe, reported as not a regular file; templates.xml is never written,
    // and no language file is written for DE.
    fixture.makeFifo("DE/themes.xml");
}

// Returns empty at the first problem: the page cannot be read, a block other than files and output
// is missing from the files list, or one of these two blocks is missing or blank.
QString WriteDocumentedExample(TFixtureBuilder& fixture)
{
    QFile doc(QStringLiteral(BRACKORA_CATALOGUE_FORMAT_DOC));
    if (!doc.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s", qPrintable(doc.fileName()));
        return {};
    }
    const QHash<QString, QString> blocks = exampleBlocks(QString::fromUtf8(doc.readAll()));
    // One path per line, below the program folder; empty lines are dropped, and a missing block
    // gives an empty list, since QHash::value then returns an empty string.
    const QStringList files = blocks.value(QStringLiteral("files")).split(u'\n', Qt::SkipEmptyParts);
    const QStringList output = blocks.value(QStringLiteral("output")).split(u'\n', Qt::SkipEmptyParts);
    // Each block besides files and output is named by a path and holds that file's contents, so
    // the files list must name it or it would never be written.
    for (auto block = blocks.cbegin(); block != blocks.cend(); ++block) {
        if (block.key() != u"files" && block.key() != u"output" && !files.contains(block.key())) {
            qWarning("the example's list of files lacks %s", qPrintable(block.key()));
            return {};
        }
    }
    if (files.isEmpty() || output.isEmpty()) {
        qWarning("%s has no complete example", qPrintable(doc.fileName()));
        return {};
    }
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        // The file's kind picks its bytes, in this order: a block of the page, a tiny GIF for
        // thumbnails, a copy of the shipped language file of the same name, otherwise a short text
        // naming the file.
        if (blocks.contains(path))
            fixture.writeFile(path, blocks.value(path).toUtf8());
        else if (path.endsWith(QStringLiteral(".gif")))
            fixture.writeFile(path, TFixtureBuilder::tinyGif());
        else if (path.contains(QStringLiteral("/res/Langs/")))
            fixture.writeFile(path, shippedLanguageFile(name));
        else
            fixture.writeFile(path, "template " + name.toUtf8());
    }
    // The last non-empty line of the output block is the expected result.
    return output.last();
}

} // namespace CheckFixtures
