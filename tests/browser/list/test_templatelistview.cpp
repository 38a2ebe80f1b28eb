#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateListView.h"
#include "catalogue/Catalogue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A mouse move with the left button held, as QTest sends none for widgets.
void dragTo(QWidget* widget, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

// The list view's mouse handling: dragging a row out as its file, beside the star clicks, the double click
// and the header's column moves it must leave as they were.
class TestTemplateListView final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dragOffer_data();
    void dragOffer();
    void pressAndMoveDragsThePressedRow();
    void starAndDoubleClickDoNotDrag();
    void headerStillMovesSections();

private:
    QPoint rowPoint(int row) const;
    QPoint starPoint(int row) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TCatalogue> m_catalogue;
    std::unique_ptr<TTemplateListModel> m_model;
    std::unique_ptr<TTemplateListView> m_view;
    QList<int> m_askedRows; // the rows the drag source was asked for
    QString m_file;         // what the drag source names
    QPixmap m_thumbnail;
};

void TestTemplateListView::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_file = m_dir->filePath(u"104-EN-s1-t2-A4.pdf"_s);
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    m_thumbnail = QPixmap();
    m_askedRows.clear();

    m_catalogue = std::make_unique<TCatalogue>();
    for (const char* id : {"101", "102", "103"}) {
        TTemplateItem* item = m_catalogue->AddItem();
        item->ID = QLatin1String(id);
        item->KindName = u"Bracket"_s;
        item->Name = u"Knockout "_s + item->ID;
    }
    m_model = std::make_unique<TTemplateListModel>(*m_catalogue);
    m_model->attach(u"EN"_s, u"Template ID:"_s);
    m_view = std::make_unique<TTemplateListView>();
    m_view->setListModel(m_model.get());
    m_view->resize(600, 400);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->setDragSource([this](int row) {
        m_askedRows << row;
        return TDragFile{m_file, m_thumbnail};
    });
}

void TestTemplateListView::cleanup()
{
    m_view.reset();
    m_model.reset();
    m_catalogue.reset();
    m_dir.reset();
}

QPoint TestTemplateListView::rowPoint(int row) const
{
    return m_view->visualRect(m_model->index(row, TTemplateListModel::ColTemplate)).center();
}

QPoint TestTemplateListView::starPoint(int row) const
{
    return {5, rowPoint(row).y()};
}

void TestTemplateListView::dragOffer_data()
{
    QTest::addColumn<QString>("named"); // what the source names: "file", "" (nothing), "missing", "folder"
    QTest::addColumn<QSize>("thumbnail");
    QTest::addColumn<QSize>("picture"); // the drag's picture; invalid: any plain picture within 96 px

    QTest::newRow("file, large thumbnail") << u"file"_s << QSize(300, 200) << QSize(96, 64);
    QTest::newRow("file, small thumbnail") << u"file"_s << QSize(40, 60) << QSize(40, 60);
    QTest::newRow("file, no thumbnail") << u"file"_s << QSize() << QSize();
    QTest::newRow("nothing named") << QString() << QSize(40, 60) << QSize();
    QTest::newRow("missing file") << u"missing"_s << QSize(40, 60) << QSize();
    QTest::newRow("folder") << u"folder"_s << QSize(40, 60) << QSize();
}

void TestTemplateListView::dragOffer()
{
    QFETCH(QString, named);
    QFETCH(QSize, thumbnail);
    QFETCH(QSize, picture);

    if (named == u"missing"_s)
        m_file = m_dir->filePath(u"104-EN-s1-t2-A5.pdf"_s);
    else if (named == u"folder"_s)
        m_file = m_dir->path();
    else if (named.isEmpty())
        m_file.clear();
    if (thumbnail.isValid()) {
        m_thumbnail = QPixmap(thumbnail);
        m_thumbnail.fill(Qt::darkCyan);
    }

    std::optional<TDragOffer> offer = m_view->dragOffer(1);
    QCOMPARE(m_askedRows, QList<int>{1});
    QCOMPARE(offer.has_value(), named == u"file"_s);
    if (!offer)
        return;
    QVERIFY(offer->mimeData);
    QVERIFY(offer->mimeData->formats().contains(u"text/uri-list"_s));
    const QList<QUrl> urls = offer->mimeData->urls();
    QCOMPARE(urls.size(), 1);
    QVERIFY(urls[0].isLocalFile());
    QCOMPARE(urls[0].toLocalFile(), m_file);
    // Only a copy: the catalogue's file is never moved.
    QCOMPARE(offer->actions, Qt::DropActions(Qt::CopyAction));
    QVERIFY(!offer->pixmap.isNull());
    if (picture.isValid())
        QCOMPARE(offer->pixmap.size(), picture);
    else
        QVERIFY(offer->pixmap.width() <= 96 && offer->pixmap.height() <= 96);

    QCOMPARE(m_view->dragOffer(3).has_value(), false); // past the last row: the source is not asked
    QCOMPARE(m_askedRows, QList<int>{1});
}

void TestTemplateListView::pressAndMoveDragsThePressedRow()
{
    QWidget* viewport = m_view->viewport();
    const QPoint start = rowPoint(1);
    const int distance = QApplication::startDragDistance();

    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    dragTo(viewport, start + QPoint(distance / 2, 0));
    QVERIFY(m_askedRows.isEmpty()); // not yet past the drag distance
    // Down into the next row: the pressed row is dragged (the offscreen platform ends the drag at once).
    dragTo(viewport, start + QPoint(0, distance + m_view->visualRect(m_model->index(1, 1)).height()));
    QCOMPARE(m_askedRows, QList<int>{1});
    dragTo(viewport, start + QPoint(0, 3 * distance));
    QCOMPARE(m_askedRows, QList<int>{1}); // one drag per press
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, 3 * distance));

    // The hot row follows the mouse again after the drag.
    QTest::mouseMove(viewport, rowPoint(2));
    QTRY_COMPARE(m_view->hotRow(), 2);

    // A press on a row that names no file goes on selecting rows by mouse as before.
    m_file.clear();
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowPoint(0));
    dragTo(viewport, rowPoint(2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowPoint(2));
    QCOMPARE(m_askedRows, (QList<int>{1, 0}));
    QCOMPARE(m_view->currentIndex().row(), 2);
}

void TestTemplateListView::starAndDoubleClickDoNotDrag()
{
    QWidget* viewport = m_view->viewport();
    QSignalSpy stars(m_view.get(), &TTemplateListView::starClicked);
    QSignalSpy opens(m_view.get(), &TTemplateListView::openRequested);

    QTest::mouseClick(viewport, Qt::LeftButton, {}, starPoint(1));
    QCOMPARE(stars.count(), 1);
    QCOMPARE(stars.at(0).at(0).toInt(), 1);
    // The star strip is a button even when the press wanders past the drag distance.
    QTest::mousePress(viewport, Qt::LeftButton, {}, starPoint(2));
    dragTo(viewport, starPoint(2) + QPoint(QApplication::startDragDistance() + 8, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, starPoint(2));
    QCOMPARE(stars.count(), 2);

    // A double click on a row opens it and drags nothing.
    const QPoint row = rowPoint(0);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, row);
    QTest::mousePress(viewport, Qt::LeftButton, {}, row);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, row, viewport->mapToGlobal(row), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &doubleClick);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, row);
    QCOMPARE(opens.count(), 1);
    QCOMPARE(stars.count(), 2);
    QVERIFY(m_askedRows.isEmpty());
}

void TestTemplateListView::headerStillMovesSections()
{
    QHeaderView* header = m_view->header();
    QVERIFY(header->sectionsMovable());
    QWidget* viewport = header->viewport();
    const int y = header->height() / 2;
    const QPoint from(header->sectionViewportPosition(TTemplateListModel::ColStyle) + 10, y);
    const QPoint to(header->sectionViewportPosition(TTemplateListModel::ColTags) +
                        header->sectionSize(TTemplateListModel::ColTags) - 5,
                    y);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    dragTo(viewport, from + QPoint(QApplication::startDragDistance() + 2, 0));
    dragTo(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QCOMPARE(header->visualIndex(TTemplateListModel::ColStyle), int(TTemplateListModel::ColTags));
    QVERIFY(m_askedRows.isEmpty());
}

QTEST_MAIN(TestTemplateListView)
#include "test_templatelistview.moc"
