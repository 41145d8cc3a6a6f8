/*
 * Drives the registry's commands on the current document and checks the result in the engine, in
 * saved files and in the log of signals. A command takes page indexes from 0 and goes to the
 * document of the current tab, while other open documents must stay as they were. Page changes may
 * finish after the call returns, so the tests let them settle before reading the engine. With no
 * current document the commands do nothing, except that an image request is still answered.
 */
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>

#include "Fixtures.h"
#include "RegistryFixture.h"
#include "documenthub/IPDFProvider.h"
#include "model/DocumentView.h"

using namespace RegistryFixtures;

namespace {
// The page widths of an open document, as the engine has them.
std::vector<int> Widths(Kestrix::PDF::IPDFProvider& engine, std::int64_t id) {
    // In the numbered test files page n is 100 + n wide, so the list of widths shows which page
    // now stands where, even after moves and deletions.
    std::vector<int> widths;
    for (int page = 0; page < engine.GetPageCount(id); ++page)
        widths.push_back(static_cast<int>(engine.GetPageInfo(id, page).get().size.width));
    return widths;
}
}  // namespace

TEST_F(RegistryTest, MovedPagesAreTheOnesSelectedAfterwards) {
    const QString a = Path("numbered.pdf");
    WriteNumberedPdf(a, 10);
    Open(a);
    auto& engine = *registry->Features().engine;
    const auto id = Model(a)->GetDocumentId();
    ASSERT_EQ(Widths(engine, id),
              std::vector<int>({100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));

    // The target is a gap in the order before the move, and the selection is the block's new start
    // and its length. Listed pages in front of the gap are taken off: {0, 1} to 5 starts at 5 - 2
    // = 3, {6, 1} to 3 at 3 - 1 = 2, and {9} to 10, the end, at 9. Pages moved towards the front,
    // as {6, 7} to 2, start at the target itself.
    const struct {
        QVariantList pages;
        int to;
        QString selection;
    } cases[] = {
        {{0, 1}, 5, "selectChanged 3 2"},
        {{6, 7}, 2, "selectChanged 2 2"},
        {{6, 1}, 3, "selectChanged 2 2"},
        {{9}, 10, "selectChanged 9 1"},
    };
    for (const auto& c : cases) {
        // The block keeps the pages' order in the document, whatever order they were listed in.
        std::vector<int> listed;
        for (const QVariant& page : c.pages) listed.push_back(page.toInt());
        std::sort(listed.begin(), listed.end());
        // Each case works on the order left by the one before, so the widths are read anew and not
        // derived from the page numbers.
        const std::vector<int> before = Widths(engine, id);
        std::vector<int> moved;
        for (const int page : listed) moved.push_back(before[page]);
        log.clear();
        registry->movePages(c.pages, c.to);
        PagesSettled();
        // Exactly one entry is allowed, so a second selection signal for the same move would fail.
        ASSERT_EQ(log, QStringList{c.selection}) << c.to;
        const QStringList parts = c.selection.split(' ');
        const std::vector<int> after = Widths(engine, id);
        // Cuts the selected block out of the new order; for "selectChanged 3 2" these are pages 3
        // and 4.
        const std::vector<int> selected(after.begin() + parts[1].toInt(),
                                        after.begin() + parts[1].toInt() + parts[2].toInt());
        EXPECT_EQ(selected, moved) << c.selection.toStdString();
    }
    EXPECT_TRUE(registry->isFileChanged(Url(a)));

    // Nothing listed, or pages or a target outside the document: no move, no selection.
    const std::vector<int> before = Widths(engine, id);
    log.clear();
    registry->movePages({}, 3);
    // With ten pages 10 is still a valid target, meaning the end, and 11 is the first invalid one.
    // As a page to move, 10 is already invalid, because the last index is 9.
    registry->movePages({2}, 11);
    registry->movePages({10}, 0);
    registry->movePages({-1}, 0);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(Widths(engine, id), before);
}

TEST_F(RegistryTest, PageCommandsReachTheCurrentDocumentOnly) {
    const QString other = Path("other.pdf");
    const QString current = Path("current.pdf");
    WriteNumberedPdf(other, 4);
    WriteNumberedPdf(current, 5);
    OpenAll({other, current});
    registry->switchTab(Url(current));
    auto& engine = *registry->Features().engine;
    const auto id = Model(current)->GetDocumentId();
    const auto rotation = [&](int page) {
        return static_cast<int>(engine.GetPageInfo(id, page).get().rotation);
    };

    // The commands run in order on one document, so each expectation includes the earlier changes.
    // The blank page, 595 wide, goes in at index 1; deleting {1, 0} then removes it and the page
    // of width 100, which leaves four pages. Index 3 is now the last page, and its image file
    // carries the number counted from 1, shot_page_4.png.
    const struct {
        const char* command;
        std::function<void()> run;
        std::function<bool()> done;
    } cases[] = {
        {"addBlankPage", [&] { registry->addBlankPage(1); },
         [&] {
             return Widths(engine, id) == std::vector<int>({100, 595, 101, 102, 103, 104});
         }},
        {"deletePages",
         [&] {
             registry->deletePages({1, 0});
         },
         [&] {
             return Widths(engine, id) == std::vector<int>({101, 102, 103, 104});
         }},
        {"rotatePages", [&] { registry->rotatePages({0}, true); },
         [&] { return rotation(0) == 1; }},
        {"rotatePages back", [&] { registry->rotatePages({0}, false); },
         [&] { return rotation(0) == 0; }},
        {"reversePages", [&] { registry->reversePages({1}); }, [&] { return rotation(1) == 2; }},
        {"savePages",
         [&] {
             registry->savePages({2, 0}, Url(Path("part.pdf")));
         },
         [&] { return PagesInFile(Path("part.pdf")) == 2; }},
        {"savePagesToImages", [&] { registry->savePagesToImages({3}, Url(Path("shot.png"))); },
         [&] { return QImage(Path("shot_page_4.png")).width() > 0; }},
    };
    for (const auto& c : cases) {
        c.run();
        PagesSettled();
        // The condition is polled for up to a minute, since a command's result may appear after
        // the call has returned.
        EXPECT_TRUE(QTest::qWaitFor(c.done, 60000)) << c.command;
    }
    QSignalSpy picture(&*registry, &Kestrix::PDF::ModelController::pageCustomImageReady);
    registry->requestPageCustomImage(0, QSizeF(80.5, 99.4));
    ASSERT_TRUE(picture.wait(20000));
    // Each side is rounded to the nearest pixel: 80.5 gives 81 and 99.4 gives 99.
    EXPECT_EQ(picture.at(0).at(1).value<QImage>().size(), QSize(81, 99));

    const auto otherId = Model(other)->GetDocumentId();
    // The document in the background must keep its pages, its rotation and its unchanged flag
    // after all the commands above.
    EXPECT_EQ(Widths(engine, otherId), std::vector<int>({100, 101, 102, 103}));
    EXPECT_EQ(static_cast<int>(engine.GetPageInfo(otherId, 0).get().rotation), 0);
    EXPECT_FALSE(registry->isFileChanged(Url(other)));
}

TEST_F(RegistryTest, EmptyTextBoxesAreDroppedFromTheCurrentDocumentOnly) {
    const QString other = Path("other.pdf");
    const QString current = Path("current.pdf");
    WritePdf(other, 1);
    WritePdf(current, 1);
    OpenAll({other, current});
    // Adds the box through the model itself, not the registry, so that both documents hold an
    // empty one whichever tab is current. The new box is the last object on the page.
    const auto addEmptyBox = [&](const QString& path) {
        Kestrix::PDF::PagesModel* model = Model(path);
        model->addText(0, "", "DejaVu Sans", "", 12, QColor(Qt::black), 20, 20);
        return model->GetPageData(0).GetPageObjects().back();
    };
    const auto inOther = addEmptyBox(other);
    const auto inCurrent = addEmptyBox(current);
    registry->switchTab(Url(current));

    registry->removeEmptyTextObjects();
    // The object is marked as removed and can still be read through the pointer taken before.
    EXPECT_EQ(inCurrent->GetState(), Kestrix::PDF::PageObject::Removed);
    EXPECT_EQ(inOther->GetState(), Kestrix::PDF::PageObject::New);
}

TEST_F(RegistryTest, APrintThatPrintsNothingIsNotCounted) {
    // Runs where Qt offers no native printer, because otherwise the dialog would wait for a user.
    if (QPrinter().outputFormat() == QPrinter::NativeFormat)
        GTEST_SKIP() << "A system printer would open the print dialog";
    const QString a = Path("a.pdf");
    WritePdf(a, 2);
    Open(a);
    log.clear();
    registry->printDocument("MENU");
    // The log must hold nothing but the error, so no signal of a finished print may go with it.
    EXPECT_EQ(log, QStringList{"printError"});
}

TEST_F(RegistryTest, ForwardersWithoutACurrentDocumentDoNothing) {
    const QString a = Path("a.pdf");
    WritePdf(a, 3);
    Open(a);
    registry->closeModel(Url(a));  // the current path now names no open document
    log.clear();
    registry->movePages({0}, 2);
    registry->addBlankPage(0);
    registry->deletePages({0});
    registry->rotatePages({0}, true);
    registry->savePages({0}, Url(Path("part.pdf")));
    QSignalSpy picture(&*registry, &Kestrix::PDF::ModelController::pageCustomImageReady);
    registry->requestPageCustomImage(0, QSizeF(80, 100));
    // The answer is there without waiting: a request with no document gets a null image at once,
    // so a caller is not left waiting for a reply.
    ASSERT_EQ(picture.count(), 1);
    EXPECT_TRUE(picture.at(0).at(1).value<QImage>().isNull());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(QFile::exists(Path("part.pdf")));
    EXPECT_TRUE(registry->Features().documents.GetDocumentTabs().empty());
}

TEST_F(RegistryTest, IsFileChangedFollowsTheChangedFlagAndKnowsOnlyOpenDocuments) {
    const QString a = Path("a.pdf");
    WritePdf(a);
    EXPECT_FALSE(registry->isFileChanged(Url(a)));  // never opened
    Open(a);
    EXPECT_FALSE(registry->isFileChanged(Url(a)));
    // Sets the flag directly, with no edit, to show that the registry reads it from the model and
    // that saving clears it.
    Model(a)->SetHasChanges(true);
    EXPECT_TRUE(registry->isFileChanged(Url(a)));
    registry->saveCurrentDocument();
    ASSERT_TRUE(SavesAnswered());
    EXPECT_FALSE(registry->isFileChanged(Url(a)));
}

TEST_F(RegistryTest, OnlyPictureAndPageObjectsOnTheClipboardCanBePasted) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    EXPECT_TRUE(registry->isClipboardEmpty());
    // Text leaves the clipboard empty in this sense, because it is neither a picture nor page
    // objects.
    clipboard->setText("plain words");
    EXPECT_TRUE(registry->isClipboardEmpty());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    clipboard->setImage(picture);
    EXPECT_FALSE(registry->isClipboardEmpty());
    // The clipboard is shared by the whole process, so the picture must not stay behind for later
    // tests.
    clipboard->clear();
}

TEST_F(RegistryTest, ZoomGoesToItsDocumentOrElseTheCurrentOne) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    WritePdf(a);
    WritePdf(b);
    OpenAll({a, b});  // b is current now
    registry->switchTab(Url(a));
    registry->closeModel(Url(b));
    registry->switchTab(Url(b));  // closed: a stays current
    // Zoom arrives in percent and is kept as a factor, so 150 becomes 1.5. Without a URL it goes
    // to the current document, which is still a.
    registry->ChangeContentZoomRequested(150);

    auto* model =
        qobject_cast<Kestrix::PDF::PagesModel*>(registry->getModel(Url(a)).value<QObject*>());
    ASSERT_TRUE(model);
    EXPECT_DOUBLE_EQ(model->View().GetScaleData().contentScale, 1.5);

    registry->switchTab(QUrl());  // a start page: no current document
    // With no current document the zoom is dropped, and a keeps 1.5 although it was the last one
    // shown.
    registry->ChangeContentZoomRequested(50);
    EXPECT_DOUBLE_EQ(model->View().GetScaleData().contentScale, 1.5);

    // A tab refitting while another is current, or after its document closed.
    const QString c = Path("c.pdf");
    WritePdf(c);
    OpenAll({c});
    // c is current after being opened, but the URL names a, so a gets 0.8.
    registry->ChangeContentZoomRequested(80, Url(a));
    EXPECT_DOUBLE_EQ(model->View().GetScaleData().contentScale, 0.8);
    auto* current =
        qobject_cast<Kestrix::PDF::PagesModel*>(registry->getModel(Url(c)).value<QObject*>());
    ASSERT_TRUE(current);
    // The opening scale of c is not fixed by this test, so it is noted here for comparison.
    const double currentScale = current->View().GetScaleData().contentScale;
    // A URL of a closed document must not fall back to the current one, or a late request from b's
    // tab would zoom c.
    registry->ChangeContentZoomRequested(120, Url(b));
    EXPECT_DOUBLE_EQ(current->View().GetScaleData().contentScale, currentScale);
    EXPECT_DOUBLE_EQ(model->View().GetScaleData().contentScale, 0.8);
}
