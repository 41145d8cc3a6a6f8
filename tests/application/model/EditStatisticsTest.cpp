/*
 * Checks which statistics events come from edits to page objects, and that each event is sent
 * once. The fixture opens a page with a picture and a text, and installs a statistics controller
 * whose tracker records events in memory. The test lifts, adds and restyles objects, lets the
 * model write them, and compares the recorded events in order. An object is reported when it is
 * written, and starting on the next object can cause that write.
 */
#include <RecordingTracker.h>

#include "PagesModelBridgeFixture.h"
#include "PictureAndTextFixture.h"
#include "model/EditStatistics.h"
#include "model/ObjectWriting.h"
#include "model/TextPageObject.h"
#include "statistics/StatisticsController.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;

namespace {

class EditStatistics : public PagesModelBridge {
protected:
    void SetUp() override {
        PagesModelBridge::SetUp();
        const QString file = dir.filePath("picture.pdf");
        writePictureAndText(file);
        model = makeModel(open(file));
        SetEditStatistics(statistics);
    }
    // SetEditStatistics is set outside the model, so it is emptied here to keep later edits from
    // reaching this test's controller.
    void TearDown() override { SetEditStatistics({}); }

    // Takes a point in PDF coordinates on the first page and returns it in the view coordinates
    // that the lifting helpers are given.
    QPointF view(double x, double y) {
        return model->GetPageData(0).GetTransformer().PdfToGui(QPointF(x, y));
    }
    // Turns each event into one string: the name alone, or the name and the FONT value with a
    // space between, such as "ADD_TEXT DEFAULT".
    std::vector<std::string> eventsWithFont() const {
        std::vector<std::string> events;
        for (const auto& event : tracker->events) {
            const auto font = event.parameters.find("FONT");
            events.push_back(font == event.parameters.end() ? event.name
                                                            : event.name + " " + font->second);
        }
        return events;
    }

    // Declared before statistics, whose initialiser uses it; members are initialised in the order
    // of declaration.
    boost::intrusive_ptr<RecordingTracker> tracker = new RecordingTracker;
    std::shared_ptr<Statistics::StatisticsController> statistics =
        std::make_shared<Statistics::StatisticsController>(tracker);
    std::unique_ptr<PagesModel> model;
};

TEST_F(EditStatistics, EachWrittenEditIsReportedOnce) {
    const QPointF picture = view(150, 692);
    ASSERT_GE(liftImage(*model, picture), 2);
    const QString png = dir.filePath("new.png");
    QImage(8, 8, QImage::Format_RGB32).save(png);
    model->addImage(0, QUrl::fromLocalFile(png), 20, 20);
    const QPointF text = view(120, 448);
    const int lifted = liftText(*model, text);
    ASSERT_GE(lifted, 2);
    auto* liftedText = qobject_cast<TextPageObject*>(
        model->GetPageData(0).GetPageObjects()[static_cast<std::size_t>(lifted)].get());
    // This font is reported as CUSTOM, while the DejaVu Sans of the added text is reported as
    // DEFAULT.
    liftedText->SetFont("DejaVu Serif", "", 12);
    model->addText(0, "New", "DejaVu Sans", "", 12, QColor(Qt::black), 40, 40);
    ASSERT_TRUE(objectsWritten(*model));
    // The second pass finds nothing left to write and must add no event.
    ASSERT_TRUE(objectsWritten(*model));

    // The lifting of the text wrote the lifted picture; the new text wrote the lifted text.
    EXPECT_EQ(eventsWithFont(),
              (std::vector<std::string>{"APPLY_IMAGE", "APPLY_TEXT CUSTOM", "ADD_TEXT DEFAULT"}));
}

}  // namespace
