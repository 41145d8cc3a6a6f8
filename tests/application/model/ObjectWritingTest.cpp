// Page objects the user adds, and their writing into the document.
#include "PageObjectsBridgeFixture.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using Kestrix::ioPath;

namespace {

// The proportions are kept and a small picture is never enlarged. For 1200 x 800, half of 595 cut
// to 297 is the tighter limit and 800 * 297 / 1200 = 198. For 600 x 2000 the height decides: 277
// is just under 842 / 3, and 600 * 277 / 2000 = 83.1 becomes 83.
TEST(ImageDefaultSize, CoversAtMostAThirdOfTheHeightAndHalfTheWidth) {
    const Rect a4{0, 842, 595, 0};
    const struct {
        QSize pixels;
        QSize expected;
    } cases[] = {{{1200, 800}, {297, 198}}, {{100, 50}, {100, 50}}, {{600, 2000}, {83, 277}}};
    for (const auto& c : cases)
        EXPECT_EQ(
            ObjectWriting::CalculateImageDefaultSize(QImage(c.pixels, QImage::Format_RGB32), a4),
            c.expected)
            << c.pixels.width() << "x" << c.pixels.height();
}

TEST_F(PageObjectsBridge, AddedImageAndTextAreInTheSavedFile) {
    const QString png = dir.filePath("green.png");
    QImage green(60, 40, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(png));
    const QPointF centre = view(400, 200);
    // The point passed for a picture is its centre, whereas for text it is the origin.
    const int imageId = model->addImage(0, QUrl::fromLocalFile(png), centre.x(), centre.y());
    ASSERT_GE(imageId, 2);
    EXPECT_TRUE(model->HasChanges());
    const QPointF origin = view(300, 500);
    const int textId = model->addText(0, "Added", "DejaVu Sans", "Bold", 18, QColor(Qt::black),
                                      origin.x(), origin.y());
    // Ids are positions in the page's object list, so the object added next gets the next number.
    EXPECT_EQ(textId, imageId + 1);

    ASSERT_TRUE(objectsWritten(*model));
    EXPECT_EQ(object(imageId)->GetState(), PageObject::Written);
    EXPECT_EQ(object(textId)->GetState(), PageObject::Written);

    const QString saved = saveAs("added.pdf");
    // Writing the objects into the document is not yet saving it; the flag falls once the file is
    // saved.
    EXPECT_FALSE(model->HasChanges());
    EXPECT_EQ(savedText(saved), "Lifted Added");
    const QImage page = savedRendering(saved, dir.filePath("added.png"));
    // 60 x 40 points centred on (400, 200): drawn y-down at 842 - 200.
    EXPECT_EQ(page.pixel(400, 842 - 200), qRgb(0, 255, 0));
    // The picture is 60 points wide around x = 400 and ends at 430, so 435 must already show the
    // white page.
    EXPECT_EQ(page.pixel(400 + 35, 842 - 200), qRgb(255, 255, 255));
}

// An object names its page by index: written while a page before it goes away, it must still
// land on its own page.
TEST_F(PageObjectsBridge, AnObjectWrittenWhileAnEarlierPageGoesAwayLandsOnItsOwnPage) {
    // The blank page goes in front, which makes the fixture's page number 1. The text is then
    // added to that page.
    model->Operations().AddBlankPage(0);
    ASSERT_TRUE(pageOperationsDone(*model));
    const QPointF origin = model->GetPageData(1).GetTransformer().PdfToGui(QPointF(300, 500));
    ASSERT_GE(
        model->addText(1, "Kept", "DejaVu Sans", "", 18, QColor(Qt::black), origin.x(), origin.y()),
        2);
    QSignalSpy failed(model.get(), &PagesModel::unknownError);

    // The deletion is deliberately not waited for before the objects are written. The text still
    // names page 1 while page 0 is going away, and waiting in between would remove the very
    // overlap this test needs.
    model->Operations().DeletePagesRequested({0});
    model->applyChangesToPdf();
    ASSERT_TRUE(pageOperationsDone(*model));

    // Both words on the remaining page show that the text followed its page from index 1 to index
    // 0.
    EXPECT_EQ(savedText(saveAs("kept.pdf")), "Lifted Kept");
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(PageObjectsBridge, WrittenImagesKeepTheirColoursAndAlpha) {
    QImage halfRed(40, 40, QImage::Format_ARGB32);
    // Alpha 128 over white leaves 255 * (1 - 128 / 255) = 127 in green and blue, while red stays
    // at 255. The checks below allow 12 either way.
    halfRed.fill(QColor(255, 0, 0, 128));
    QImage blue(40, 40, QImage::Format_RGB888);
    blue.fill(Qt::blue);
    const QPointF left = view(350, 300), right = view(450, 300);
    // The two 40 point squares span x 330 to 370 and 430 to 470, so neither sample pixel is
    // touched by the other picture.
    model->Objects().AddImageToPage(halfRed, 0, left.x(), left.y());
    const int blueId = model->Objects().AddImageToPage(blue, 0, right.x(), right.y());
    ASSERT_TRUE(objectsWritten(*model));

    const QImage page = savedRendering(saveAs("colours.pdf"), dir.filePath("colours.png"));
    const QRgb blended = page.pixel(350, 842 - 300);
    EXPECT_GT(qRed(blended), 240);
    EXPECT_NEAR(qGreen(blended), 127, 12);
    EXPECT_NEAR(qBlue(blended), 127, 12);
    EXPECT_EQ(page.pixel(450, 842 - 300), qRgb(0, 0, 255));
    // Writing leaves the object's own pixels as they were.
    const auto* stored = static_cast<ImagePageObject*>(object(blueId).get());
    EXPECT_EQ(stored->GetImage().pixel(0, 0), qRgb(0, 0, 255));
}

TEST_F(PageObjectsBridge, SavingWritesPendingObjectsFirst) {
    const QPointF origin = view(300, 500);
    // The object is left pending on purpose: the save has to write it without being asked.
    model->addText(0, "Pending", "DejaVu Sans", "", 12, QColor(Qt::black), origin.x(), origin.y());
    EXPECT_EQ(savedText(saveAs("pending.pdf")), "Lifted Pending");
}

TEST_F(PageObjectsBridge, AFailedWriteStopsTheSaveAndKeepsTheChanges) {
    // A null image can never become an engine bitmap.
    const int id = model->Objects().AddImageObjectToPage(0, QImage(), QMatrix(50, 0, 0, 50, 10, 10),
                                                         PageObject::New);
    // The flag is raised by hand so that the check after the failed save can show it was not
    // cleared.
    model->SetHasChanges(true);
    QSignalSpy errors(model.get(), &PagesModel::unknownError);
    QSignalSpy saveErrors(model.get(), &PagesModel::fileSaveError);
    const QString target = dir.filePath("not-written.pdf");
    EXPECT_FALSE(savedAs(*model, target));
    // The failure is reported twice by different signals, once for the object that could not be
    // written and once for the save that was given up.
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(saveErrors.count(), 1);
    EXPECT_TRUE(model->HasChanges());
    EXPECT_FALSE(QFile::exists(target));
    // The object keeps its New state, so it still counts as unwritten and no change of the user is
    // lost.
    EXPECT_EQ(object(id)->GetState(), PageObject::New);
}

// A new text must read from left to right on the turned page. After one clockwise quarter turn the
// page's upward direction points right on the screen, so the text's x axis has to be (0, 1) in
// page space. Pictures get no such turn.
TEST_F(PageObjectsBridge, NewTextTurnsWithThePageWhileNewImagesStayUpright) {
    const QString png = dir.filePath("small.png");
    QImage(10, 10, QImage::Format_RGB32).save(png);
    // Quarter turns clockwise -> the text's x axis in page space.
    const struct {
        int turns;
        QPointF axis;
    } cases[] = {{0, {1, 0}}, {1, {0, 1}}, {2, {-1, 0}}, {3, {0, -1}}};
    for (const auto& c : cases) {
        // Every case opens the file anew, so the turns of one case do not add to those of the
        // next.
        const std::int64_t id = open(pictureFile);
        auto turned = makeModel(id);
        for (int i = 0; i < c.turns; ++i) turned->Operations().RotatePagesRequested({0}, true);
        ASSERT_TRUE(pageOperationsDone(*turned));
        const int text = turned->addText(0, "T", "DejaVu Sans", "", 12, QColor(Qt::black), 5, 5);
        const int image = turned->addImage(0, QUrl::fromLocalFile(png), 50, 50);
        const auto& objects = turned->GetPageData(0).GetPageObjects();
        const QMatrix textMatrix = objects[static_cast<std::size_t>(text)]->GetTransform();
        EXPECT_NEAR(textMatrix.m11(), c.axis.x(), 1e-9) << c.turns;
        EXPECT_NEAR(textMatrix.m12(), c.axis.y(), 1e-9) << c.turns;
        const QMatrix imageMatrix = objects[static_cast<std::size_t>(image)]->GetTransform();
        EXPECT_EQ(imageMatrix.m12(), 0) << c.turns;
        // The 10 pixel picture becomes 10 points wide, and with m12 at 0 its x axis is the page's
        // own.
        EXPECT_EQ(imageMatrix.m11(), 10) << c.turns;
        // The model is released before the document it works on is closed, and the references
        // taken from it above must not be used past this point.
        turned.reset();
        hub->CloseDoument(id).get();
    }
}

TEST_F(PageObjectsBridge, UnreadablePicturesAreRefused) {
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    QImage(40, 40, QImage::Format_RGB32).save(&buffer, "PNG");
    // The three cases fail differently: bytes that are no picture, a PNG that begins correctly but
    // breaks off halfway, and a file that is not there, for which the empty byte array means
    // nothing is written.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"text.png", "not a picture"},
                 {"truncated.png", pngBytes.left(pngBytes.size() / 2)},
                 {"missing.png", {}}};
    for (const auto& c : cases) {
        const QString file = dir.filePath(c.name);
        if (!c.bytes.isEmpty()) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // The file is closed at the end of this block, so its bytes are on disk before the
            // model tries to read them.
            out.write(c.bytes);
        }
        QSignalSpy refused(model.get(), &PagesModel::unsupportedFormatError);
        EXPECT_EQ(model->addImage(0, QUrl::fromLocalFile(file), 10, 10), -1) << c.name;
        ASSERT_EQ(refused.count(), 1) << c.name;
        EXPECT_EQ(refused[0][0].toString(), file);
    }
    // The two objects are the ones the page had from the start; a refused picture must not leave
    // an entry behind.
    EXPECT_EQ(model->GetPageData(0).GetPageObjects().size(), 2u);
    EXPECT_FALSE(model->HasChanges());
}

// Adding "x" leaves the first empty box alone; only the next empty one drops it, and the text in
// between is written at that moment. The last empty box has no successor, so it goes through
// removeEmptyTextObjects.
TEST_F(PageObjectsBridge, EmptyTextBoxesAreDroppedBeforeANewEmptyOne) {
    const QPointF origin = view(300, 300);
    const auto add = [&](const QString& text) {
        return model->addText(0, text, "DejaVu Sans", "", 12, QColor(Qt::black), origin.x(),
                              origin.y());
    };
    const int first = add("");
    const int kept = add("x");
    EXPECT_EQ(object(first)->GetState(), PageObject::New);
    const int second = add("");
    workerSettled(*hub, pictureId);
    EXPECT_EQ(object(first)->GetState(), PageObject::Removed);
    EXPECT_EQ(object(kept)->GetState(), PageObject::Written);
    model->removeEmptyTextObjects();
    EXPECT_EQ(object(second)->GetState(), PageObject::Removed);
    EXPECT_EQ(savedText(saveAs("boxes.pdf")), "Lifted x");
}

TEST_F(PageObjectsBridge, PastedObjectsLandWhereTheirSourceOrThePointerSays) {
    const QPointF origin = view(300, 300);
    const int text =
        model->addText(0, "Copy", "DejaVu Sans", "", 12, QColor(Qt::blue), origin.x(), origin.y());
    // The quarter turn makes the two ways of pasting distinguishable, since only one of them keeps
    // it.
    object(text)->Rotate(90);
    const QMatrix copied = object(text)->GetTransform();
    model->copyObjectToClipboard(0, text);

    // With true as the last argument the copy takes over the source's whole transform and the
    // point (0, 0) has no effect.
    const int byKey = model->pasteObjectFromClipboard(0, 0, 0, true);
    EXPECT_TRUE(nearlyEqual(object(byKey)->GetTransform(), copied));
    const QPointF pointer = view(50, 60);
    const int byMenu = model->pasteObjectFromClipboard(0, pointer.x(), pointer.y(), false);
    // Pasting text at the pointer keeps only the place: the translation is (50, 60) and the
    // rotation is gone.
    EXPECT_TRUE(nearlyEqual(object(byMenu)->GetTransform(), QMatrix(1, 0, 0, 1, 50, 60)));
    auto* pasted = qobject_cast<TextPageObject*>(object(byMenu).get());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetText(), "Copy");
    EXPECT_EQ(pasted->GetColor(), QColor(Qt::blue));
    EXPECT_EQ(pasted->GetState(), PageObject::New);

    const QPointF inside = view(150, 692);
    const int image = liftImage(*model, inside);
    model->copyObjectToClipboard(0, image);
    const int imageCopy = model->pasteObjectFromClipboard(0, pointer.x(), pointer.y(), false);
    // A picture keeps its source's transform even when it is pasted with a pointer position,
    // unlike the text above.
    EXPECT_TRUE(nearlyEqual(object(imageCopy)->GetTransform(), object(image)->GetTransform()));
    EXPECT_EQ(object(imageCopy)->GetObjectType(), PageObject::Image);
}

}  // namespace
