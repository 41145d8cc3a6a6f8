// Lifting page content into editable objects, and writing it back.
#include "PageObjectsBridgeFixture.h"
#include "RunEditing.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using Kestrix::ioPath;

namespace {

// The rendering is read at one pixel per point with y down, so the PDF point (150, 692) is looked
// up at pixel (150, 842 - 692) = (150, 150). While the picture is lifted that pixel must be white;
// once the object is written back, the copy has to fill the same place again.
TEST_F(PageObjectsBridge, LiftedImageWrittenBackUnchangedKeepsTheRendering) {
    const QImage before = render();
    const QPointF inside = view(150, 692);
    const int id = liftImage(*model, inside);
    // The fixture's page already lists two objects, so a successful lift gets index 2 or higher
    // and a miss gives -1.
    ASSERT_GE(id, 2);
    EXPECT_EQ(object(id)->GetState(), PageObject::Parsed);
    EXPECT_TRUE(isWhite(render().pixel(150, 842 - 692)));  // hidden meanwhile

    ASSERT_TRUE(objectsWritten(*model));
    EXPECT_EQ(object(id)->GetState(), PageObject::Written);
    // A small difference is tolerated for pictures, while the text round trips below demand zero
    // differing pixels.
    EXPECT_LT(differingPixels(before, render()), 50);
}

TEST_F(PageObjectsBridge, LiftingMissesReturnMinusOneAndChangeNothing) {
    const QPointF empty = view(500, 100);
    EXPECT_EQ(liftImage(*model, empty), -1);
    EXPECT_EQ(liftText(*model, empty), -1);
    EXPECT_FALSE(model->HasChanges());
    // The spy is made after the two misses, so it counts only the next call, which also returns -1
    // but is reported as an error.
    QSignalSpy errors(model.get(), &PagesModel::unknownError);
    EXPECT_EQ(liftImage(*model, QPointF(0, 0), 1), -1);
    EXPECT_EQ(errors.count(), 1);
}

// A page that draws more objects than can be edited: a click says so, not that something failed.
TEST_F(PageObjectsBridge, ARefusedLiftSaysWhy) {
    // Each Tj draws its own text object, so the loop puts 100001 of them on the page while the
    // file itself stays simple.
    std::string content = "BT /F1 12 Tf 1 0 0 1 100 700 Tm";
    for (int i = 0; i < 100001; ++i) content += " (x) Tj";
    const QString crowded = dir.filePath("crowded.pdf");
    QFile file(crowded);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The list position gives the object number: the catalog is 1, the page tree 2, the page 3,
    // its content 4 and the font 5. The "n 0 R" references rely on this order.
    file.write(QByteArray::fromStdString(Folvex::Test::PdfFile(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R "
         ">> >> /Contents 4 0 R >>",
         Folvex::Test::PdfStream(content + " ET"),
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"})));
    // Closing flushes the buffered data, so that the document opened next is read from a complete
    // file.
    file.close();
    const auto crowdedModel = makeModel(open(crowded));
    QSignalSpy refused(crowdedModel.get(), &PagesModel::editRefused);
    QSignalSpy errors(crowdedModel.get(), &PagesModel::unknownError);
    // The text starts at (100, 700) in 12 point Helvetica, whose x is about 6 points wide and
    // high, so (102, 704) lies inside the first letter.
    const QPointF onText =
        crowdedModel->GetPageData(0).GetTransformer().PdfToGui(QPointF(102, 704));
    EXPECT_EQ(liftText(*crowdedModel, onText), -1);
    EXPECT_EQ(liftImage(*crowdedModel, onText), -1);
    ASSERT_EQ(refused.count(), 2);
    EXPECT_EQ(refused[0][0].toString(),
              "This page holds too many objects to edit them one by one.");
    EXPECT_EQ(errors.count(), 0);
}

// The text is followed through lifting, a change of font and a move. The saved text must be
// "Lifted" exactly once, since a source left visible beside the written copy would show up as a
// second word.
TEST_F(PageObjectsBridge, LiftedTextCarriesItsFontAndIsWrittenBackOnce) {
    QSignalSpy fonts(model.get(), &PagesModel::setFont);
    const QPointF onText = view(120, 448);
    const int id = liftText(*model, onText);
    ASSERT_GE(id, 2);
    auto* text = qobject_cast<TextPageObject*>(object(id).get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Lifted");
    EXPECT_NEAR(text->GetFontPointSize(), 20, 0.5);
    EXPECT_NEAR(text->GetTransform().dy(), 442, 1);
    // Lifting announces the text's font through setFont, once per lift, and the fourth argument
    // carries the point size.
    ASSERT_EQ(fonts.count(), 1);
    EXPECT_NEAR(fonts[0][3].toDouble(), 20, 0.5);
    // The overlay shows the font the document embeds, until the user picks another.
    const QString shown = text->GetShownFont().family();
    EXPECT_NE(shown, text->GetFont().family());
    EXPECT_TRUE(QFontDatabase().families().contains(shown)) << shown.toStdString();
    text->SetFont("DejaVu Serif", "", 20);
    EXPECT_EQ(text->GetShownFont(), text->GetFont());

    // The move is in page units with y up: 448 - 100 = 348. Saving writes the pending move, so
    // afterwards the hit test must find text at the new place and none at the old one.
    text->Translate(0, -100);
    EXPECT_EQ(savedText(saveAs("moved-text.pdf")), "Lifted");
    const QPointF moved = view(120, 348);
    const auto overText = [&](QPointF at) {
        return answeredHitTest(*hub, pictureId,
                               [&] { return model->isInsideObject(0, at.x(), at.y(), 1); });
    };
    EXPECT_TRUE(overText(moved));
    EXPECT_FALSE(overText(onText));
}

// Cancelling is tried in both states a lifted object can reach here: still pending, where the
// source is shown again and the object is removed, and already written, where the cancel must
// change nothing.
TEST_F(PageObjectsBridge, CancelShowsTheSourceAgainOnlyWhileTheLiftingIsPending) {
    const QPointF inside = view(150, 692);
    const int id = liftImage(*model, inside);
    ASSERT_GE(id, 2);
    model->cancelParseObject(0);
    // The object's state and the page are read only after the worker has settled, because the
    // cancel is not waited for by the call itself.
    workerSettled(*hub, pictureId);
    EXPECT_EQ(object(id)->GetState(), PageObject::Removed);
    EXPECT_TRUE(isRed(render().pixel(150, 842 - 692)));

    // Written back: a later cancel must not bring the hidden source back under the copy.
    const int again = liftImage(*model, inside);
    ASSERT_GE(again, 2);
    // The copy moves from x = 150 to x = 350. After the late cancel, white at 150 and red at 350
    // prove that the source is still hidden and the copy still there.
    object(again)->Translate(200, 0);
    ASSERT_TRUE(objectsWritten(*model));
    model->cancelParseObject(0);
    workerSettled(*hub, pictureId);
    const QImage page = render();
    EXPECT_TRUE(isWhite(page.pixel(150, 842 - 692)));
    EXPECT_TRUE(isRed(page.pixel(350, 842 - 692)));
}

// Undo of a lifting leaves the document as changed as it was before the lifting.
TEST_F(PageObjectsBridge, CancellingALiftingGivesTheChangedFlagBack) {
    const QPointF picture = view(150, 692);
    // Nothing else has changed yet, so this lift alone raises the flag and its cancel must lower
    // it again.
    ASSERT_GE(liftText(*model, view(120, 448)), 2);
    EXPECT_TRUE(model->HasChanges());
    model->cancelParseObject(0);
    workerSettled(*hub, pictureId);
    EXPECT_FALSE(model->HasChanges());

    const int moved = liftImage(*model, picture);
    ASSERT_GE(moved, 2);
    object(moved)->Translate(200, 0);
    // The moved picture was a real change before this lift began, so cancelling the text lift has
    // to leave the flag raised. A cancel that simply cleared it would lose the move on closing.
    ASSERT_GE(liftText(*model, view(120, 448)), 2);  // writes the move first
    model->cancelParseObject(0);
    workerSettled(*hub, pictureId);
    EXPECT_TRUE(model->HasChanges());
}

TEST_F(PageObjectsBridge, ObjectRectFramesTheImageAndIsEmptyElsewhere) {
    const auto frameAt = [&](QPointF at) {
        return answeredHitTest(*hub, pictureId,
                               [&] { return model->getObjectRect(0, at.x(), at.y(), 3); });
    };
    const QRectF frame = frameAt(view(150, 692));
    // The picture covers 100 to 200 across and 642 to 742 up the page. Page y grows upwards and
    // view y downwards, so the top left corner in the view comes from (100, 742) and the bottom
    // right one from (200, 642).
    const QRectF expected(view(100, 742), view(200, 642));
    EXPECT_NEAR(frame.left(), expected.left(), 1);
    EXPECT_NEAR(frame.top(), expected.top(), 1);
    EXPECT_NEAR(frame.width(), expected.width(), 1);
    EXPECT_NEAR(frame.height(), expected.height(), 1);
    EXPECT_TRUE(frameAt(view(500, 100)).isNull());
}

TEST_F(PageObjectsBridge, LiftedTextWrittenBackUnchangedRendersAsBefore) {
    // The baseline is saved by the model too, before the lift, so both files have gone through the
    // same saving and any difference comes from the lift and the write back.
    const QString original = saveAs("original.pdf");
    const QPointF onText = view(120, 448);
    ASSERT_GE(liftText(*model, onText), 2);
    ASSERT_TRUE(objectsWritten(*model));
    const QString written = saveAs("written.pdf");
    EXPECT_EQ(differingPixels(savedRendering(original, dir.filePath("original.png")),
                              savedRendering(written, dir.filePath("written.png"))),
              0);
    // Equal pixels do not show that the text is still text in the same font, so the fonts and
    // their strings are compared as well.
    EXPECT_EQ(textByFont(written), textByFont(original));
}

// Every run of a page set by pdfTeX, lifted by a click and written back unchanged by the page
// model, leaves the saved page as it was.
TEST_F(PageObjectsBridge, EveryRunOfATypesetPageWrittenBackUnchangedKeepsThePage) {
    const QString original = FOLVEX_TYPESET_PAGE;
    const std::int64_t id = open(original);
    ASSERT_GE(id, 0);
    const auto typeset = makeModel(id);
    std::vector<std::pair<double, double>> starts;
    IPDFProvider::DocumentTask task([&](std::shared_ptr<Pdfium::IDocument>& document) {
        starts = Pdfium::Test::RunStarts(*document->GetPage(0));
    });
    // The future has to be taken before the task is moved away. Waiting on it also guards starts,
    // which the task fills by reference from the worker.
    std::future<void> found = task.get_future();
    hub->ExecuteWithDocument(id, std::move(task));
    found.get();
    // Without this check an empty list would skip the loop and the test would pass without lifting
    // anything.
    ASSERT_GT(starts.size(), 10u);
    for (const auto& [x, y] : starts) {
        const QPointF at = typeset->GetPageData(0).GetTransformer().PdfToGui(QPointF(x, y));
        EXPECT_GE(liftText(*typeset, at), 0) << x << "," << y;
        // Each run is written before the next is lifted. The start points were collected once at
        // the beginning, so they stay usable only if every written run lands where it was.
        ASSERT_TRUE(objectsWritten(*typeset));
    }
    const QString written = dir.filePath("typeset-written.pdf");
    ASSERT_TRUE(savedAs(*typeset, written));
    EXPECT_EQ(differingPixels(savedRendering(original, dir.filePath("typeset.png")),
                              savedRendering(written, dir.filePath("typeset-written.png"))),
              0);
    EXPECT_EQ(textByFont(written), textByFont(original));
}

TEST_F(PageObjectsBridge, EditedTextKeepsItsFontAndSizeAndItsWordSpaces) {
    const QStringList before = textByFont(saveAs("original.pdf"));
    ASSERT_EQ(before, QStringList{"DejaVuSans 20: Lifted"});
    const QPointF onText = view(120, 448);
    const int id = liftText(*model, onText);
    ASSERT_GE(id, 2);
    // Letters the embedded subset has; the subset has no space, which becomes a gap.
    qobject_cast<TextPageObject*>(object(id).get())->SetText("fit Lifted");
    const QString written = saveAs("edited.pdf");
    // The letters f, i and t all occur in "Lifted", so the embedded font can still draw them. The
    // raw string has no space character, while the text extraction below reads the gap as one.
    EXPECT_EQ(textByFont(written), QStringList{"DejaVuSans 20: fitLifted"});
    EXPECT_EQ(savedText(written), "fit Lifted");

    // A letter the subset lacks needs another font.
    const int again = liftText(*model, onText);
    ASSERT_GE(again, 2);
    qobject_cast<TextPageObject*>(object(again).get())->SetText("fit Lifted X");
    // X is not among the letters of "Lifted". Only the text is checked here, not which font
    // replaced the embedded one.
    EXPECT_EQ(savedText(saveAs("other-font.pdf")), "fit Lifted X");
}

TEST_F(PageObjectsBridge, ADeletedPictureLeavesTheSavedFile) {
    const QPointF inside = view(150, 692);
    const int id = liftImage(*model, inside);
    ASSERT_GE(id, 2);
    object(id)->Remove();
    const QString saved = saveAs("deleted.pdf");
    // The search covers the objects of the whole file, so a picture that was merely taken out of
    // the page's drawing but still stored would be found.
    EXPECT_FALSE(ToolOutput("mutool", {"show", saved, "grep"}).contains("/Subtype/Image"));
    EXPECT_EQ(savedText(saved), "Lifted");
}

}  // namespace
