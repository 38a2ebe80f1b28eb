#include "FixtureBuilder.h"
#include "browser/CatalogueExport.h"
#include "catalogue/Catalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdio>

using namespace Qt::StringLiterals;

// The exported fragment in a real browser: a page embeds it the way a web site does, clicks every category
// link and reads every cell, and reports what its filter() received and whether any catalogue text ran as
// script. Escaping that only looks right on paper fails here.
class TestExportInBrowser final : public QObject
{
    Q_OBJECT

private slots:
    void catalogueTextArrivesAsData();
};

namespace {

// CTest's SKIP_RETURN_CODE of this test (tests/browser/CMakeLists.txt).
constexpr int SkipReturnCode = 77;
const QString Lang = u"EN"_s;

QString chromium()
{
    return QStandardPaths::findExecutable(u"chromium"_s);
}

// Kind names (the links' keys and captions): each aims at one reader the key passes, the attribute, the
// javascript: URL with its percent-decoding or the script string; a key that runs calls hostile(n).
const QStringList HostileKinds = {
    u"X%27);hostile(1);//"_s,
    u"X%5C');hostile(2);//"_s,
    u"X');hostile(3);//"_s,
    u"X\\');hostile(4);//"_s,
    u"X%22 onmouseover=hostile(5) %22"_s,
    u"</script><script>hostile(6)</script>"_s,
    u"line\nbreak');hostile(7);//"_s,
    u"tab\tand\rreturn"_s,
    u"separators \u2028 and \u2029"_s,
    u"50% off #1 ?q=a&b=%41"_s,
    u"&quot;&#39;&amp;"_s,
    u"\u00DCber \u010Desk\u00E9 \u4E2D\u6587 \U0001F600"_s,
};

struct TRowTexts
{
    QString id, group, name, text, subName, style, theme;
};

// Group and template names, and the style and theme display names: written into cells, never into script.
const TRowTexts HostileRows[] = {
    {u"101"_s, u"</td></tr><tr><td><img src=x onerror=hostile(20)>"_s, u"<script>hostile(21)</script>"_s,
     u" \"'\\%27 \u2028\nend"_s, u"</b><img src=x onerror=hostile(22)>"_s, u"<b onmouseover=hostile(23)>bold"_s,
     u"Theme &amp; &#39;x&#39;"_s},
    {u"1<2"_s, u"Group'); hostile(24);//"_s, u"cr\rlf\n"_s, QString(), QString(), u"Plain"_s, u"Plain"_s},
};

QString pageBefore()
{
    return uR"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>export</title>
<script>
var current = -1, calls = [], ran = [], errors = [], details = 0;
function filter(key) { calls.push([current, key]); }
function showDetail(row, fixed) { details++; }
function hostile(n) { ran.push(n); }
window.onerror = function (message) { errors.push(String(message)); };
</script></head>
<body><ul id="links">
)html"_s;
}

// Clicks the links one after the other (a javascript: link runs as a task of its own), moves over every row,
// then writes the findings percent-encoded into #result, where no markup of the dump can disturb them.
QString pageAfter()
{
    return uR"html(</table>
<pre id="result">pending</pre>
<script>
window.addEventListener('load', function () {
  var links = document.querySelectorAll('#links a');
  var rows = document.querySelectorAll('#rows tr');
  var i = 0;
  function finish() {
    var report = {
      calls: calls, ran: ran, errors: errors, details: details,
      links: Array.prototype.map.call(links, function (a) { return a.textContent; }),
      rows: Array.prototype.map.call(rows, function (tr) {
        return Array.prototype.map.call(tr.cells, function (td) { return td.textContent; });
      })
    };
    document.getElementById('result').textContent = encodeURIComponent(JSON.stringify(report));
  }
  function next() {
    if (i < links.length) {
      current = i;
      links[i++].click();
      setTimeout(next, 20);
      return;
    }
    rows.forEach(function (tr) { tr.dispatchEvent(new MouseEvent('mousemove')); });
    setTimeout(finish, 200);
  }
  next();
});
</script></body></html>
)html"_s;
}

} // namespace

void TestExportInBrowser::catalogueTextArrivesAsData()
{
    TFixtureBuilder fixture;
    TCatalogue catalogue;
    catalogue.StyleList.clear();
    catalogue.ThemeList.clear();
    for (const TRowTexts& row : HostileRows) {
        catalogue.StyleList.append(u"s="_s + row.style);
        catalogue.ThemeList.append(u"t="_s + row.theme);
    }
    for (const QString& kind : HostileKinds)
        catalogue.AddKind(kind, kind);
    QList<QStringList> expectedRows;
    for (const TRowTexts& row : HostileRows) {
        TTemplateItem* item = catalogue.AddItem();
        item->ID = row.id;
        item->KindName = HostileKinds.front();
        item->GroupName = row.group;
        item->Name = row.name;
        item->Text = row.text;
        item->SubName = row.subName;
        item->Style = row.style;
        item->Theme = row.theme;
        item->SetFileBase(TFixtureBuilder::fileBase(u"s"_s, u"t"_s, row.id, Lang));
        item->AvailChecked = true; // no files: nothing to probe, no formats, no pages
        const QString nameLine = row.name + row.text + (row.subName.isEmpty() ? QString() : u", "_s + row.subName);
        expectedRows.append({row.id, item->KindName + u" - "_s + row.group + nameLine, row.style, row.theme,
                             row.id + u"-EN-s-t"_s, QString(), u"0|0"_s, item->KindName});
    }

    // The file as the program writes it, cut where the page puts its two parts.
    QTemporaryDir out;
    QVERIFY(CatalogueExport::ExportCatalogue(out.path(), catalogue, fixture.dataDir(Lang), Lang, {}));
    QFile exported(CatalogueExport::ExportFileName(out.path(), Lang));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QByteArray fragment = exported.readAll();
    const qsizetype cut = fragment.indexOf("\r\n\r\n\r\n");
    QVERIFY(cut > 0);
    const QByteArray page = pageBefore().toUtf8() + fragment.left(cut + 2) + "</ul>\n<table id=\"rows\">\n" +
                            fragment.mid(cut + 6) + pageAfter().toUtf8();
    const QString pagePath = out.filePath(u"page.html"_s);
    QFile pageFile(pagePath);
    QVERIFY(pageFile.open(QIODevice::WriteOnly));
    QCOMPARE(pageFile.write(page), page.size());
    pageFile.close();

    // One start of the browser, on a local file, with everything that would reach out switched off.
    QTemporaryDir profile;
    QProcess browser;
    browser.start(chromium(),
                  {u"--headless"_s, u"--no-sandbox"_s, u"--disable-gpu"_s, u"--disable-quic"_s, u"--no-first-run"_s,
                   u"--disable-background-networking"_s, u"--disable-component-update"_s, u"--disable-sync"_s,
                   u"--host-resolver-rules=MAP * ~NOTFOUND"_s, u"--user-data-dir="_s + profile.path(),
                   u"--virtual-time-budget=10000"_s, u"--dump-dom"_s, QUrl::fromLocalFile(pagePath).toString()});
    QVERIFY2(browser.waitForFinished(90000), "chromium did not finish");
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    const QRegularExpressionMatch match = QRegularExpression(u"<pre id=\"result\">([^<]*)</pre>"_s).match(dom);
    QVERIFY2(match.hasMatch() && match.captured(1) != u"pending",
             qPrintable(u"the page did not report: "_s + dom.left(2000) +
                        QString::fromLocal8Bit(browser.readAllStandardError().left(2000))));
    QJsonParseError error;
    const QJsonObject report =
        QJsonDocument::fromJson(QUrl::fromPercentEncoding(match.captured(1).toLatin1()).toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);

    QCOMPARE(report.value(u"ran").toArray(), QJsonArray());
    QCOMPARE(report.value(u"errors").toArray(), QJsonArray());
    QJsonArray expectedCalls;
    for (qsizetype i = 0; i < HostileKinds.size(); ++i)
        expectedCalls.append(QJsonArray{int(i), HostileKinds[i]});
    QCOMPARE(report.value(u"calls").toArray(), expectedCalls);
    QCOMPARE(report.value(u"links").toVariant().toStringList(), HostileKinds);
    QCOMPARE(report.value(u"details").toInt(), int(std::size(HostileRows)));
    QList<QStringList> rows;
    for (const QJsonValue& row : report.value(u"rows").toArray())
        rows.append(row.toVariant().toStringList());
    QCOMPARE(rows, expectedRows);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (chromium().isEmpty()) {
        std::fputs("SKIP: chromium is not installed; scripts/deps.sh installs it with the test suite\n", stdout);
        return SkipReturnCode;
    }
    TestExportInBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_exportinbrowser.moc"
