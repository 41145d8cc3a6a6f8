/*
 * Checks how a list model turns a document's pages into images sized for a view, and how it makes
 * and undoes page rotations. The size arithmetic is tested alone through FittedImageSize. The
 * fixture tests write PDF files, open them in the document hub and read images back through
 * data(), so rotations and a closed document are seen through the hub as well. The last tests put
 * a mock provider in the hub's place, which shows the exact order of the RotatePage requests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringListModel>
#include <stdexcept>

#include "DocumentModel.h"
#include "MockPDFProvider.h"
#include "SlideShowFixtures.h"
#include "slideshow/IViewSizeProvider.h"

namespace Folvex::Test {
namespace {

using Kestrix::PDF::IPDFProvider;
using Kestrix::PDF::IViewSizeProvider;
using Kestrix::PDF::Presentation::DocumentModel;
using Kestrix::PDF::Presentation::FittedImageSize;
using Kestrix::PDF::Testing::MockPDFProvider;
using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

// Gives the model constant view dimensions, so the expected image sizes don't depend on a widget
// or a screen.
class FixedViewSize : public IViewSizeProvider {
public:
    FixedViewSize(double width, double height) : m_width(width), m_height(height) {}
    double Width() const override { return m_width; }
    double Height() const override { return m_height; }

private:
    double m_width, m_height;
};

struct FitCase {
    const char* name;
    QSizeF page;
    QSize view;
    double dpiScale;
    // Applied after the fit: a 640 x 480 result becomes 1280 x 960 at 2.0.
    double pixelRatio;
    QSize image;
};

TEST(FittedImageSizeTest, FitsThePageIntoTheViewInDevicePixels) {
    // For the letter page the height is the tighter limit: 900 / 792 is about 1.136, so the width
    // becomes 695.45, is cut to 695, and both sides double to 1390 x 1800. The landscape page is
    // limited by 1000 / 792 instead, and its height of 772.7 is cut to 772.
    const FitCase cases[] = {
        {"letter on a retina screen", {612, 792}, {1440, 900}, 1.0, 2.0, {1390, 1800}},
        {"landscape page is limited by the width", {792, 612}, {1000, 1000}, 1.0, 1.0, {1000, 772}},
        {"page points are truncated before the dpi scale",
         {100.9, 50.9},
         {100, 100},
         1.5,
         1.0,
         {100, 50}},
        {"page without width keeps the view size", {0, 792}, {640, 480}, 1.0, 2.0, {1280, 960}},
        {"view that is gone gives an empty image", {612, 792}, {0, 0}, 1.0, 2.0, {0, 0}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(FittedImageSize(c.page, c.view, c.dpiScale, c.pixelRatio), c.image) << c.name;
}

class DocumentModelOnHub : public ::testing::Test {
protected:
    HubDocuments documents;
};

TEST_F(DocumentModelOnHub, RowsAreThePagesRenderedToFitTheView) {
    const std::int64_t id = documents.Open({{612, 792}, {792, 612}, {200, 400}});
    DocumentModel model(id, documents.hub);
    model.SetViewSizeProvider(std::make_shared<FixedViewSize>(400, 300));
    model.SetScreenInfo(2.0, 1.0);

    ASSERT_EQ(model.rowCount(), 3);
    // The fit is cut to whole pixels before the ratio of 2 is applied. Row 0 fits into 400 x 300
    // at 231.8 x 300, which gives 231 * 2 = 462 and not 463.
    const QSize expected[] = {{462, 600}, {776, 600}, {300, 600}};
    for (int row = 0; row < 3; ++row) {
        const QImage image = model.data(model.index(row), Qt::DisplayRole).value<QImage>();
        EXPECT_EQ(image.size(), expected[row]) << "row " << row;
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::blue))
            << "row " << row;
    }
}

TEST_F(DocumentModelOnHub, WithoutViewSizeThePageIsRenderedAtItsOwnSize) {
    DocumentModel model(documents.Open({{300, 200}}), documents.hub);
    EXPECT_EQ(model.data(model.index(0)).value<QImage>().size(), QSize(300, 200));
}

TEST_F(DocumentModelOnHub, OtherRolesAndRowsOutsideTheDocumentHaveNoData) {
    DocumentModel model(documents.Open({{300, 200}, {300, 200}}), documents.hub);
    EXPECT_FALSE(model.data(model.index(0), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(-1)).isValid());
    // Only the row is read: an index of a longer list stands for a row past the end.
    const QStringList longer = {"1", "2", "3", "4", "5"};
    // The temporary list model lives until the whole expression has been evaluated, so its index
    // is still usable inside data(). Row 2 is the first row past a two-page document.
    EXPECT_FALSE(model.data(QStringListModel(longer).index(2)).isValid());
}

TEST_F(DocumentModelOnHub, ScreenInfoAnnouncesEveryRow) {
    DocumentModel model(documents.Open(std::vector<std::pair<double, double>>(10, {100, 100})),
                        documents.hub);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetScreenInfo(2.0, 1.5);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 9);
}

TEST_F(DocumentModelOnHub, RotationsTurnTheDocumentAndAreUndoneOnRestore) {
    const std::int64_t id = documents.Open({{300, 200}, {300, 200}});
    DocumentModel model(id, documents.hub);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.RotatePageRight(1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(documents.Rotation(id, 1), 1);
    EXPECT_EQ(model.data(model.index(1)).value<QImage>().size(), QSize(200, 300));
    model.RotatePageLeft(1);
    model.RotatePageLeft(1);
    // Quarter turns count modulo 4: the right turn gave 1, and the two left turns lead through 0
    // to 3.
    EXPECT_EQ(documents.Rotation(id, 1), 3);

    model.RestoreDocumentState();
    EXPECT_EQ(documents.Rotation(id, 1), 0);
    EXPECT_EQ(documents.Rotation(id, 0), 0);
    // The records are gone: a second restore turns nothing.
    model.RestoreDocumentState();
    EXPECT_EQ(documents.Rotation(id, 1), 0);
}

TEST_F(DocumentModelOnHub, ADocumentClosedMeanwhileHasNoRowsAndNothingToTurn) {
    const std::int64_t id = documents.Open({{300, 200}, {300, 200}});
    DocumentModel model(id, documents.hub);
    // Taken while the document is open, so data() is later asked with an index that was valid when
    // it was made.
    const QModelIndex first = model.index(0);
    Wait(documents.hub->CloseDoument(id));

    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.data(first).isValid());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.RotatePageLeft(0);
    model.SetScreenInfo(1.0, 1.0);
    model.RestoreDocumentState();
    EXPECT_EQ(changed.count(), 0);
}

TEST(DocumentModelTest, NegativeDocumentIdIsRefused) {
    auto provider = std::make_shared<NiceMock<MockPDFProvider>>();
    EXPECT_THROW(DocumentModel(-1, provider), std::logic_error);
}

TEST(DocumentModelTest, UndoTurnsBackNewestFirst) {
    auto provider = std::make_shared<NiceMock<MockPDFProvider>>();
    ON_CALL(*provider, GetPageCount(_)).WillByDefault(Return(10));
    std::vector<std::pair<std::uint32_t, int>> requests;
    ON_CALL(*provider, RotatePage(7, _, _))
        .WillByDefault(
            [&](const std::int64_t&, std::uint32_t page, IPDFProvider::PageRotation rotation) {
                requests.emplace_back(page, rotation);
                return Kestrix::PDF::Testing::ready();
            });
    DocumentModel model(7, provider);

    model.RotatePageLeft(3);
    model.RotatePageLeft(3);
    model.RotatePageRight(3);
    model.RotatePageRight(-1);  // a window without a valid page
    model.RotatePageLeft(10);
    // A left turn arrives as 1 and a right turn as 0. Pages -1 and 10 lie outside the ten pages,
    // so neither reaches the provider.
    const std::vector<std::pair<std::uint32_t, int>> made = {{3, 1}, {3, 1}, {3, 0}};
    EXPECT_EQ(requests, made);

    requests.clear();
    model.RestoreDocumentState();
    // Each record is answered by the opposite turn, the last one first: the right turn by a left
    // (1), then the two left turns by rights (0).
    const std::vector<std::pair<std::uint32_t, int>> undone = {{3, 1}, {3, 0}, {3, 0}};
    EXPECT_EQ(requests, undone);
}

TEST(DocumentModelTest, RestoreWithoutRotationsTurnsNothing) {
    auto provider = std::make_shared<NiceMock<MockPDFProvider>>();
    EXPECT_CALL(*provider, RotatePage(_, _, _)).Times(0);
    DocumentModel(3, provider).RestoreDocumentState();
}

}  // namespace
}  // namespace Folvex::Test
