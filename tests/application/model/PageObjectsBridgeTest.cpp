/*
 * Runs edits of page objects through the model, the worker and the engine, and checks what ends up
 * on screen and in the saved file. An object is either added new or lifted, which makes an
 * editable copy and hides the source on the page. It stays New or Parsed until a write puts it
 * into the engine document and marks it Written; saving writes pending objects first. Results are
 * checked twice over: render() shows the open document, while the mutool helpers read the saved
 * file. Work on the worker must be waited for before its outcome is read.
 */
#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSignalSpy>

#include "PagesModelBridgeFixture.h"
#include "PdfFixture.h"
#include "PictureAndTextFixture.h"
#include "Tools.h"
#include "model/objects/TextPageObject.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using Kestrix::ioPath;

namespace {

using Folvex::Test::ToolOutput;

// mutool counts pages from 1, so this reads the page the model knows as index 0. Line breaks
// collapse to single spaces, which keeps the comparison free of layout.
QString savedText(const QString& file) {
    return ToolOutput("mutool", {"draw", "-F", "txt", file, "1"}).simplified();
}

// The saved file's first page as drawn by mutool at 72 dots per inch.
QImage savedRendering(const QString& file, const QString& png) {
    // With one pixel per point, and image rows counted downwards, page point (150, 692) on the
    // 842-point page is pixel (150, 150).
    ToolOutput("mutool", {"draw", "-r", "72", "-o", png, file, "1"});
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Pixels of two renders whose colours differ by more than a rounding step.
int differingPixels(const QImage& a, const QImage& b) {
    // A change of size fails any small limit a test sets, since the whole area of a is returned.
    if (a.size() != b.size()) return a.width() * a.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // One channel beyond the limit is enough: a step from 200 to 208 is let through, from
            // 200 to 209 counts the pixel.
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++differing;
        }
    return differing;
}

// The text mutool reads in each font of the first page: font name and size, then the
// characters shown in it without spaces, in page order.
QStringList textByFont(const QString& file) {
    const QString xml = ToolOutput("mutool", {"draw", "-F", "stext", "-o", "-", file, "1"});
    QStringList runs;
    QString current;
    for (const QString& line : xml.split('\n')) {
        if (line.startsWith("<font ")) {
            // A font line ends the run before it. At the first font line there is nothing to store
            // yet, hence the check.
            if (!current.isEmpty()) runs << current;
            const QRegularExpressionMatch m =
                QRegularExpression("name=\"([^\"]*)\" size=\"([^\"]*)\"").match(line);
            current = m.captured(1) + " " + m.captured(2) + ": ";
        } else if (line.startsWith("<char ")) {
            // The blank before c= ties the match to the attribute of that name, not to the tail of
            // a longer one.
            const QString c = QRegularExpression(" c=\"([^\"]*)\"").match(line).captured(1);
            if (c != " ") current += c;
        }
    }
    // No font line follows the last run, so it has to be stored here or it would be lost.
    if (!current.isEmpty()) runs << current;
    return runs;
}

// The limits leave room for rounding but not for blending: half-transparent red on white is about
// (255, 127, 127) and is refused.
bool isRed(QRgb colour) {
    return qRed(colour) > 240 && qGreen(colour) < 16 && qBlue(colour) < 16;
}

bool isWhite(QRgb colour) {
    return qRed(colour) > 240 && qGreen(colour) > 240 && qBlue(colour) > 240;
}

// Compares the entries with an absolute limit, because a transform that went through a turn or the
// clipboard need not match bit for bit.
bool nearlyEqual(const QMatrix& a, const QMatrix& b) {
    const double pairs[][2] = {{a.m11(), b.m11()}, {a.m12(), b.m12()}, {a.m21(), b.m21()},
                               {a.m22(), b.m22()}, {a.dx(), b.dx()},   {a.dy(), b.dy()}};
    for (const auto& pair : pairs)
        if (std::abs(pair[0] - pair[1]) > 1e-6) return false;
    return true;
}

// A model on a one-picture, one-text sample: the picture covers x 100 to 200 and y 642 to 742 in
// page space, and the text "Lifted" sits near (120, 448). The page's object list already has two
// entries, which is why the tests expect new ids from 2 upwards.
class PageObjectsBridge : public PagesModelBridge {
protected:
    void SetUp() override {
        PagesModelBridge::SetUp();
        pictureFile = dir.filePath("picture-and-text.pdf");
        writePictureAndText(pictureFile);
        pictureId = open(pictureFile);
        // If the file did not open, the model is not built and GoogleTest skips the test body, so
        // tests can use the model without a null check.
        ASSERT_GE(pictureId, 0);
        model = makeModel(pictureId);
    }

    // The view point of a page-space point on the first page.
    QPointF view(double x, double y) {
        // The model takes clicks and drops in view coordinates, so tests name a page point and
        // convert it with the page's own transformer.
        return model->GetPageData(0).GetTransformer().PdfToGui(QPointF(x, y));
    }

    // Draws the engine's open document, so hidden sources and written objects show up without
    // saving. The size gives one pixel per point, and get() blocks until the picture is ready.
    QImage render() {
        return hub->GeneratePageImage(pictureId, 0, 595, 842)
            .get()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The id serves directly as an index with no range check; ids returned by a lift have to be
    // tested against -1 beforehand.
    std::shared_ptr<PageObject> object(int id) {
        return model->GetPageData(0).GetPageObjects()[static_cast<std::size_t>(id)];
    }

    // A failed save is recorded as a test failure but the path is still returned, so the checks
    // that follow run on whatever is there.
    QString saveAs(const QString& name) {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(model->SaveDocumentAs(file));
        return file;
    }

    QString pictureFile;
    std::int64_t pictureId = -1;
    std::unique_ptr<PagesModel> model;
};

// The page is 595 wide, so the width limit is 297.5: 1200 x 800 shrinks by 297.5 / 1200 to 297 x
// 198 after dropping fractions. A picture of 100 x 50 fits and is not enlarged. The tall one is
// bound by height: 2000 comes down to 277, just under 842 / 3, and the width follows as 600 x 277
// / 2000 = 83.
TEST(ImageDefaultSize, CoversAtMostAThirdOfTheHeightAndHalfTheWidth) {
    const Rect a4{0, 842, 595, 0};
    const struct {
        QSize pixels;
        QSize expected;
    } cases[] = {{{1200, 800}, {297, 198}}, {{100, 50}, {100, 50}}, {{600, 2000}, {83, 277}}};
    for (const auto& c : cases)
        EXPECT_EQ(PagesModel::CalculateImageDefaultSize(QImage(c.pixels, QImage::Format_RGB32), a4),
                  c.expected)
            << c.pixels.width() << "x" << c.pixels.height();
}

TEST_F(PageObjectsBridge, AddedImageAndTextAreInTheSavedFile) {
    const QString png = dir.filePath("green.png");
    QImage green(60, 40, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(png));
    const QPointF centre = view(400, 200);
    const int imageId = model->addImage(0, QUrl::fromLocalFile(png), centre.x(), centre.y());
    ASSERT_GE(imageId, 2);
    EXPECT_TRUE(model->HasChanges());
    const QPointF origin = view(300, 500);
    const int textId = model->addText(0, "Added", "DejaVu Sans", "Bold", 18, QColor(Qt::black),
                                      origin.x(), origin.y());
    // Ids are handed out in the order of adding, across images and texts alike.
    EXPECT_EQ(textId, imageId + 1);

    ASSERT_TRUE(model->ApplyChangesAndWait());
    EXPECT_EQ(object(imageId)->GetState(), PageObject::Written);
    EXPECT_EQ(object(textId)->GetState(), PageObject::Written);

    const QString saved = saveAs("added.pdf");
    // The changes flag is checked after the save, not after the write: the objects being in the
    // engine document does not make the file on disk current.
    EXPECT_FALSE(model->HasChanges());
    EXPECT_EQ(savedText(saved), "Lifted Added");
    const QImage page = savedRendering(saved, dir.filePath("added.png"));
    // 60 x 40 points centred on (400, 200): drawn y-down at 842 - 200.
    EXPECT_EQ(page.pixel(400, 842 - 200), qRgb(0, 255, 0));
    // The picture spans x from 370 to 430, so 435 lies just outside it and must still be paper
    // white. This catches a picture drawn too large.
    EXPECT_EQ(page.pixel(400 + 35, 842 - 200), qRgb(255, 255, 255));
}

// An object names its page by index: written while a page before it goes away, it must still
// land on its own page.
TEST_F(PageObjectsBridge, AnObjectWrittenWhileAnEarlierPageGoesAwayLandsOnItsOwnPage) {
    // The blank page goes in front, so the sample page moves to index 1 and its transformer has to
    // be fetched from there.
    model->AddBlankPage(0);
    ASSERT_TRUE(pageOperationsDone(*model));
    const QPointF origin = model->GetPageData(1).GetTransformer().PdfToGui(QPointF(300, 500));
    ASSERT_GE(
        model->addText(1, "Kept", "DejaVu Sans", "", 18, QColor(Qt::black), origin.x(), origin.y()),
        2);
    QSignalSpy failed(model.get(), &PagesModel::unknownError);

    // The deletion is asked for and the write is started without waiting in between, so the object
    // still carries index 1 while its page is becoming index 0. Waiting here would remove the
    // overlap under test.
    model->DeletePagesRequested({0});
    model->applyChangesToPdf();
    ASSERT_TRUE(pageOperationsDone(*model));

    EXPECT_EQ(savedText(saveAs("kept.pdf")), "Lifted Kept");
    EXPECT_EQ(failed.count(), 0);
}

// Alpha 128 is about half: over white, green and blue become 255 x (1 - 128 / 255) = 127 while red
// stays 255. The second picture is pure blue in a three-byte format, so swapped red and blue
// channels would show at once.
TEST_F(PageObjectsBridge, WrittenImagesKeepTheirColoursAndAlpha) {
    QImage halfRed(40, 40, QImage::Format_ARGB32);
    halfRed.fill(QColor(255, 0, 0, 128));
    QImage blue(40, 40, QImage::Format_RGB888);
    blue.fill(Qt::blue);
    const QPointF left = view(350, 300), right = view(450, 300);
    model->AddImageToPage(halfRed, 0, left.x(), left.y());
    const int blueId = model->AddImageToPage(blue, 0, right.x(), right.y());
    ASSERT_TRUE(model->ApplyChangesAndWait());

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

// There is no explicit write before saveAs, so the text can reach the file only if saving writes
// pending objects itself.
TEST_F(PageObjectsBridge, SavingWritesPendingObjectsFirst) {
    const QPointF origin = view(300, 500);
    model->addText(0, "Pending", "DejaVu Sans", "", 12, QColor(Qt::black), origin.x(), origin.y());
    EXPECT_EQ(savedText(saveAs("pending.pdf")), "Lifted Pending");
}

TEST_F(PageObjectsBridge, LiftedImageWrittenBackUnchangedKeepsTheRendering) {
    const QImage before = render();
    const QPointF inside = view(150, 692);
    const int id = liftImage(*model, inside);
    ASSERT_GE(id, 2);
    EXPECT_EQ(object(id)->GetState(), PageObject::Parsed);
    // Lifting hides the source in the engine document, so the render shows paper where the picture
    // was, until the object is written.
    EXPECT_TRUE(isWhite(render().pixel(150, 842 - 692)));  // hidden meanwhile

    ASSERT_TRUE(model->ApplyChangesAndWait());
    EXPECT_EQ(object(id)->GetState(), PageObject::Written);
    // A few pixels may change, for example along the edges, since the picture is placed anew; its
    // area of 100 x 100 points could not vanish unnoticed under this limit.
    EXPECT_LT(differingPixels(before, render()), 50);
}

TEST_F(PageObjectsBridge, LiftingMissesReturnMinusOneAndChangeNothing) {
    const QPointF empty = view(500, 100);
    EXPECT_EQ(liftImage(*model, empty), -1);
    EXPECT_EQ(liftText(*model, empty), -1);
    EXPECT_FALSE(model->HasChanges());
    // The spy starts after the two plain misses, so it counts the last call alone. That call gives
    // -1 as well, but it also reports an error.
    QSignalSpy errors(model.get(), &PagesModel::unknownError);
    EXPECT_EQ(liftImage(*model, QPointF(0, 0), 1), -1);
    EXPECT_EQ(errors.count(), 1);
}

// A page that draws more objects than can be edited: a click says so, not that something failed.
TEST_F(PageObjectsBridge, ARefusedLiftSaysWhy) {
    // One text block with 100001 show operators puts the page over the editing limit while the
    // file stays small and simple.
    std::string content = "BT /F1 12 Tf 1 0 0 1 100 700 Tm";
    for (int i = 0; i < 100001; ++i) content += " (x) Tj";
    const QString crowded = dir.filePath("crowded.pdf");
    QFile file(crowded);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Objects are numbered by their place in this list: the page is object 3 and refers to its
    // content as 4 and its font as 5.
    file.write(QByteArray::fromStdString(Folvex::Test::PdfFile(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R "
         ">> >> /Contents 4 0 R >>",
         Folvex::Test::PdfStream(content + " ET"),
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"})));
    file.close();
    const auto crowdedModel = makeModel(open(crowded));
    QSignalSpy refused(crowdedModel.get(), &PagesModel::editRefused);
    QSignalSpy errors(crowdedModel.get(), &PagesModel::unknownError);
    // Text starts at (100, 700) in 12 points, so (102, 704) is inside the first letter. The click
    // does hit something, and -1 here means refused, not missed.
    const QPointF onText =
        crowdedModel->GetPageData(0).GetTransformer().PdfToGui(QPointF(102, 704));
    EXPECT_EQ(liftText(*crowdedModel, onText), -1);
    EXPECT_EQ(liftImage(*crowdedModel, onText), -1);
    // Both kinds of lift are turned down, and each tells the user once through editRefused, with
    // unknownError kept silent.
    ASSERT_EQ(refused.count(), 2);
    EXPECT_EQ(refused[0][0].toString(), "The page draws too many objects to edit them");
    EXPECT_EQ(errors.count(), 0);
}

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
    // Lifting announces the text's font through setFont once; its fourth argument is the point
    // size.
    ASSERT_EQ(fonts.count(), 1);
    EXPECT_NEAR(fonts[0][3].toDouble(), 20, 0.5);
    // The overlay shows the font the document embeds, until the user picks another.
    const QString shown = text->GetShownFont().family();
    EXPECT_NE(shown, text->GetFont().family());
    EXPECT_TRUE(QFontDatabase().families().contains(shown)) << shown.toStdString();
    // Picking a font ends the use of the embedded one for display: from here on the shown font and
    // the chosen font are the same.
    text->SetFont("DejaVu Serif", "", 20);
    EXPECT_EQ(text->GetShownFont(), text->GetFont());

    // The baseline goes from about 442 to 342. A single "Lifted" in the file, with a hit at the
    // new place and none at the old, shows that the source did not survive beside its moved copy.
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

TEST_F(PageObjectsBridge, CancelShowsTheSourceAgainOnlyWhileTheLiftingIsPending) {
    const QPointF inside = view(150, 692);
    const int id = liftImage(*model, inside);
    ASSERT_GE(id, 2);
    model->cancelParseObject(0);
    // The source comes back through the worker, so the render is taken after the worker has
    // settled.
    workerSettled(*hub, pictureId);
    EXPECT_EQ(object(id)->GetState(), PageObject::Removed);
    EXPECT_TRUE(isRed(render().pixel(150, 842 - 692)));

    // Written back: a later cancel must not bring the hidden source back under the copy.
    const int again = liftImage(*model, inside);
    ASSERT_GE(again, 2);
    // Moved by 200, the copy covers x 300 to 400 and leaves the source's place free. If the later
    // cancel revealed the source, x = 150 would be red again.
    object(again)->Translate(200, 0);
    ASSERT_TRUE(model->ApplyChangesAndWait());
    model->cancelParseObject(0);
    workerSettled(*hub, pictureId);
    const QImage page = render();
    EXPECT_TRUE(isWhite(page.pixel(150, 842 - 692)));
    EXPECT_TRUE(isRed(page.pixel(350, 842 - 692)));
}

TEST_F(PageObjectsBridge, ObjectRectFramesTheImageAndIsEmptyElsewhere) {
    const auto frameAt = [&](QPointF at) {
        return answeredHitTest(*hub, pictureId,
                               [&] { return model->getObjectRect(0, at.x(), at.y(), 3); });
    };
    const QRectF frame = frameAt(view(150, 692));
    // The first corner is the page's upper left: the larger page y, 742, becomes the smaller view
    // y, so the rectangle has a positive height.
    const QRectF expected(view(100, 742), view(200, 642));
    EXPECT_NEAR(frame.left(), expected.left(), 1);
    EXPECT_NEAR(frame.top(), expected.top(), 1);
    EXPECT_NEAR(frame.width(), expected.width(), 1);
    EXPECT_NEAR(frame.height(), expected.height(), 1);
    EXPECT_TRUE(frameAt(view(500, 100)).isNull());
}

TEST_F(PageObjectsBridge, AFailedWriteStopsTheSaveAndKeepsTheChanges) {
    // A null image can never become an engine bitmap.
    const int id =
        model->AddImageObjectToPage(0, QImage(), QMatrix(50, 0, 0, 50, 10, 10), PageObject::New);
    // The flag is set by hand so that the check after the failed save has something to lose.
    model->SetHasChanges(true);
    QSignalSpy errors(model.get(), &PagesModel::unknownError);
    QSignalSpy saveErrors(model.get(), &PagesModel::fileSaveError);
    const QString target = dir.filePath("not-written.pdf");
    EXPECT_FALSE(model->SaveDocumentAs(target));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(saveErrors.count(), 1);
    EXPECT_TRUE(model->HasChanges());
    EXPECT_FALSE(QFile::exists(target));
    // The object stays New, so it still counts as unwritten. With no target file created either,
    // the failed save leaves nothing half done.
    EXPECT_EQ(object(id)->GetState(), PageObject::New);
}

TEST_F(PageObjectsBridge, NewTextTurnsWithThePageWhileNewImagesStayUpright) {
    const QString png = dir.filePath("small.png");
    QImage(10, 10, QImage::Format_RGB32).save(png);
    // Quarter turns clockwise -> the text's x axis in page space.
    const struct {
        int turns;
        QPointF axis;
    } cases[] = {{0, {1, 0}}, {1, {0, 1}}, {2, {-1, 0}}, {3, {0, -1}}};
    for (const auto& c : cases) {
        // Turns add up, so each case opens the file afresh and starts from an unturned page.
        const std::int64_t id = open(pictureFile);
        auto turned = makeModel(id);
        for (int i = 0; i < c.turns; ++i) turned->RotatePagesRequested({0}, true);
        ASSERT_TRUE(pageOperationsDone(*turned));
        const int text = turned->addText(0, "T", "DejaVu Sans", "", 12, QColor(Qt::black), 5, 5);
        const int image = turned->addImage(0, QUrl::fromLocalFile(png), 50, 50);
        const auto& objects = turned->GetPageData(0).GetPageObjects();
        const QMatrix textMatrix = objects[static_cast<std::size_t>(text)]->GetTransform();
        // m11 and m12 are where the text's x axis points. After one clockwise turn it must be (0,
        // 1), up the page, because that direction runs to the right on the turned page.
        EXPECT_NEAR(textMatrix.m11(), c.axis.x(), 1e-9) << c.turns;
        EXPECT_NEAR(textMatrix.m12(), c.axis.y(), 1e-9) << c.turns;
        const QMatrix imageMatrix = objects[static_cast<std::size_t>(image)]->GetTransform();
        EXPECT_EQ(imageMatrix.m12(), 0) << c.turns;
        // The picture is 10 pixels wide and is placed 10 points wide, with no turn in its matrix
        // for any page rotation.
        EXPECT_EQ(imageMatrix.m11(), 10) << c.turns;
        // The model is released before its document is closed, and get() waits for the closing
        // before the next case opens the file again.
        turned.reset();
        hub->CloseDoument(id).get();
    }
}

TEST_F(PageObjectsBridge, UnreadablePicturesAreRefused) {
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    QImage(40, 40, QImage::Format_RGB32).save(&buffer, "PNG");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"text.png", "not a picture"},
                 {"truncated.png", pngBytes.left(pngBytes.size() / 2)},
                 {"missing.png", {}}};
    for (const auto& c : cases) {
        const QString file = dir.filePath(c.name);
        // Empty bytes mean that no file is made at all, which gives the missing-file case. For the
        // others, the file is closed at the end of this block, so its bytes are on disk before
        // addImage reads them.
        if (!c.bytes.isEmpty()) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        QSignalSpy refused(model.get(), &PagesModel::unsupportedFormatError);
        EXPECT_EQ(model->addImage(0, QUrl::fromLocalFile(file), 10, 10), -1) << c.name;
        ASSERT_EQ(refused.count(), 1) << c.name;
        EXPECT_EQ(refused[0][0].toString(), file);
    }
    // The two entries present from the start are still the only ones: a refused picture leaves
    // neither an object nor a changes flag behind.
    EXPECT_EQ(model->GetPageData(0).GetPageObjects().size(), 2u);
    EXPECT_FALSE(model->HasChanges());
}

TEST_F(PageObjectsBridge, EmptyTextBoxesAreDroppedBeforeANewEmptyOne) {
    const QPointF origin = view(300, 300);
    const auto add = [&](const QString& text) {
        return model->addText(0, text, "DejaVu Sans", "", 12, QColor(Qt::black), origin.x(),
                              origin.y());
    };
    const int first = add("");
    const int kept = add("x");
    // Adding text with content leaves the empty box alone; it is the next empty box that clears it
    // away.
    EXPECT_EQ(object(first)->GetState(), PageObject::New);
    // Adding this box drops the first one and gets "x" written, which is why the worker is awaited
    // before the states are read.
    const int second = add("");
    workerSettled(*hub, pictureId);
    EXPECT_EQ(object(first)->GetState(), PageObject::Removed);
    EXPECT_EQ(object(kept)->GetState(), PageObject::Written);
    // The newest empty box is kept until it is removed by this call, so the saved text has no
    // trace of either box.
    model->removeEmptyTextObjects();
    EXPECT_EQ(object(second)->GetState(), PageObject::Removed);
    EXPECT_EQ(savedText(saveAs("boxes.pdf")), "Lifted x");
}

TEST_F(PageObjectsBridge, PastedObjectsLandWhereTheirSourceOrThePointerSays) {
    const QPointF origin = view(300, 300);
    const int text =
        model->addText(0, "Copy", "DejaVu Sans", "", 12, QColor(Qt::blue), origin.x(), origin.y());
    // The turn is made before copying so that the two ways of pasting differ: one keeps it, the
    // other does not.
    object(text)->Rotate(90);
    const QMatrix copied = object(text)->GetTransform();
    model->copyObjectToClipboard(0, text);

    // With true the coordinates (0, 0) are ignored and the source's transform is taken over, turn
    // included.
    const int byKey = model->pasteObjectFromClipboard(0, 0, 0, true);
    EXPECT_TRUE(nearlyEqual(object(byKey)->GetTransform(), copied));
    const QPointF pointer = view(50, 60);
    const int byMenu = model->pasteObjectFromClipboard(0, pointer.x(), pointer.y(), false);
    // With false the text is set upright, unscaled, with its origin at the pointer; text, colour
    // and type still come from the source.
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
    // A picture keeps the transform of its source even when a pointer position is given, unlike
    // text.
    EXPECT_TRUE(nearlyEqual(object(imageCopy)->GetTransform(), object(image)->GetTransform()));
    EXPECT_EQ(object(imageCopy)->GetObjectType(), PageObject::Image);
}

}  // namespace

// The first copy is saved before the lift and serves as the reference. Unlike the picture round
// trip, not one pixel may differ by more than the colour limit, and font, size and letters must
// match too.
TEST_F(PageObjectsBridge, LiftedTextWrittenBackUnchangedRendersAsBefore) {
    const QString original = saveAs("original.pdf");
    const QPointF onText = view(120, 448);
    ASSERT_GE(liftText(*model, onText), 2);
    ASSERT_TRUE(model->ApplyChangesAndWait());
    const QString written = saveAs("written.pdf");
    EXPECT_EQ(differingPixels(savedRendering(original, dir.filePath("original.png")),
                              savedRendering(written, dir.filePath("written.png"))),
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
    // A single run shows that all letters still use the embedded font at size 20. The gap carries
    // no character in that font, yet mutool reads it as a space in the plain text below.
    EXPECT_EQ(textByFont(written), QStringList{"DejaVuSans 20: fitLifted"});
    EXPECT_EQ(savedText(written), "fit Lifted");

    // A letter the subset lacks needs another font.
    const int again = liftText(*model, onText);
    // The text just written can be lifted again at the same point, so an edit can build on an
    // earlier one.
    ASSERT_GE(again, 2);
    qobject_cast<TextPageObject*>(object(again).get())->SetText("fit Lifted X");
    EXPECT_EQ(savedText(saveAs("other-font.pdf")), "fit Lifted X");
}

TEST_F(PageObjectsBridge, ADeletedPictureLeavesTheSavedFile) {
    const QPointF inside = view(150, 692);
    const int id = liftImage(*model, inside);
    ASSERT_GE(id, 2);
    object(id)->Remove();
    const QString saved = saveAs("deleted.pdf");
    // The grep form of mutool show lists the objects of the whole file, so picture data left
    // behind without a page using it would be found as well.
    EXPECT_FALSE(ToolOutput("mutool", {"show", saved, "grep"}).contains("/Subtype/Image"));
    EXPECT_EQ(savedText(saved), "Lifted");
}
