/*
 * Tests what PagesModel shows to a view through its roles, its View() and its page handles, with a
 * mocked provider behind it. MakeModel triggers the registration calls, and DeliverInfo then plays
 * the worker's answer for one page. Expectations on construction therefore stand before MakeModel,
 * while signal spies are attached after it. Form changes take another path: a callback captured
 * from the provider runs on a second thread and takes effect once the event loop is processed.
 */
#include <QSignalSpy>

#include "PagesModelFixture.h"
#include "model/DocumentView.h"
#include "model/HighlightTextPageObject.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using Kestrix::ioPath;
using ::testing::_;
using ::testing::Return;

namespace {

QVariant role(const PagesModel& model, int row, int role) {
    return model.data(model.index(row), role);
}

// Both registrations are expected even with zero pages, so they must not depend on there being a
// row to show.
TEST_F(PagesModelTest, EmptyDocumentHasNoRowsButStillRegisters) {
    ON_CALL(provider(), GetPageCount(kDocumentId)).WillByDefault(Return(0));
    EXPECT_CALL(provider(), RegisterEventHandler(_));
    EXPECT_CALL(provider(), SetCallbackOnFormChange(kDocumentId, _));
    MakeModel();
    EXPECT_EQ(model->rowCount(), 0);
    model->View().SetContentScale(200);  // nothing to report, nothing to break
}

TEST_F(PagesModelTest, RoleNamesAndOutOfRangeRows) {
    MakeModel();
    const auto names = model->roleNames();
    EXPECT_EQ(names.value(257), "pageWidth");
    EXPECT_EQ(names.value(260), "pageCurrentHeight");
    EXPECT_EQ(names.value(262), "pageData");
    // Qt::UserRole is 256 and the names checked above lie between 257 and 262, so 256 and 263
    // probe the values just outside them.
    EXPECT_FALSE(role(*model, 0, 256).isValid());
    EXPECT_FALSE(role(*model, 0, 263).isValid());
    EXPECT_EQ(model->View().GetPageWidth(3), 0);
    EXPECT_EQ(model->View().GetPageHeight(3), 0);
    EXPECT_EQ(model->View().GetPageCurrentWidth(3), 0);
    EXPECT_EQ(model->View().GetPageCurrentHeight(3), 0);
    EXPECT_FALSE(model->data(model->index(3), PagesModel::PreviewDataRole).isValid());
    // A row outside the model yields a Page with index -1 instead of failing, so callers can tell
    // it from a real page by its index.
    EXPECT_EQ(model->GetPageData(3).GetPageIndex(), -1);
    EXPECT_EQ(model->GetPageData(-1).GetPageIndex(), -1);
}

// The roles never wait for the worker: a placeholder, then the first page's size for pages
// still unknown, each change announced.
TEST_F(PagesModelTest, SizesBeforeTheInformationArrived) {
    // Asking page by page would fail here: the sizes have to be requested through one document
    // task.
    EXPECT_CALL(provider(), GetPageInfo(_, _)).Times(0);
    EXPECT_CALL(provider(), ExecuteWithDocument(kDocumentId, _));  // reads all pages' sizes
    MakeModel();
    // The current size has a 1024 placeholder to lay out with, while the plain page width stays 0
    // until a size is known.
    EXPECT_EQ(role(*model, 1, PagesModel::PageCurrentWidthRole).toInt(), 1024);
    EXPECT_EQ(role(*model, 1, PagesModel::PageCurrentHeightRole).toInt(), 1024);
    EXPECT_EQ(role(*model, 1, PagesModel::PageWidthRole).toInt(), 0);

    QSignalSpy changed(model.get(), &PagesModel::dataChanged);
    DeliverInfo(0, a4Info());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    // Row 1 has no information of its own and borrows that of page 0: 595 points * 96 / 72 =
    // 793.3, cut to 793, and 842 points give 1122.7, cut to 1122.
    EXPECT_EQ(role(*model, 1, PagesModel::PageWidthRole).toInt(), 793);
    EXPECT_EQ(role(*model, 1, PagesModel::PageCurrentHeightRole).toInt(), 1122);
    EXPECT_EQ(model->GetPageData(1).GetTransformer(), Page().GetTransformer());  // not known yet
}

TEST_F(PagesModelTest, RoleSizesAndTheDeliberatelyDifferentViewSize) {
    MakeModel();
    DeliverInfo(0, a4Info());
    EXPECT_EQ(model->View().GetPageWidth(0), 793);
    EXPECT_EQ(model->View().GetPageHeight(0), 1122);
    EXPECT_EQ(model->View().GetPageCurrentWidth(0), 793);
    EXPECT_EQ(model->View().GetPageCurrentHeight(0), 1122);

    QSignalSpy changed(model.get(), &PagesModel::dataChanged);
    model->View().SetContentScale(150);
    EXPECT_EQ(changed.count(), 1);
    // The handle's width and the view's width differ by one pixel at this scale, and both values
    // are pinned. The height shows that scaling starts from points: 842 * 96 / 72 * 1.5 = 1684,
    // whereas the already cut 1122 * 1.5 would give 1683.
    EXPECT_EQ(page(0).GetPageSize(), QSize(1191, 1684));
    EXPECT_EQ(model->View().GetPageCurrentWidth(0), 1190);
    EXPECT_EQ(model->View().GetPageCurrentHeight(0), 1684);

    // A scale of 0 leaves the stored factor at 1.5 and emits no further signal.
    model->View().SetContentScale(0);  // refused
    EXPECT_EQ(model->View().GetScaleData().contentScale, 1.5);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PagesModelTest, PageDataRoleSharesTheHandleAndBuildsItsTransformer) {
    MakeModel();
    // The scale is set before the information arrives, so the transformer has to combine an
    // earlier scale with a later page size.
    model->View().SetContentScale(200);
    DeliverInfo(1, a4Info());
    const QVariant value = role(*model, 1, PagesModel::PageDataRole);
    ASSERT_TRUE(value.canConvert<Page>());
    Page fromRole = value.value<Page>();
    // The QByteArray makes this a comparison of text; two plain char pointers would be compared by
    // address.
    EXPECT_EQ(QMetaType::typeName(value.userType()), QByteArray("Kestrix::PDF::Page"));
    EXPECT_EQ(data().GetPagesInfo()[1].size.height, 842);
    EXPECT_EQ(fromRole.GetTransformer(),
              CoordinatesTransformer(Kestrix::PDF::Pdfium::IPage::Rotate0, QRectF(0, 0, 595, 842),
                                     2.0, kLinuxDpi));
    // PDF space has its origin at the bottom left with y going up, so the page's top left corner
    // (0, 842) becomes (0, 0) on screen.
    EXPECT_EQ(fromRole.GetTransformer().PdfToGui(QPointF(0, 842)), QPointF(0, 0));

    // The spy listens on the handle taken from the role while the size is set through page(1); the
    // signal arrives only if both share one state.
    QSignalSpy viaOriginal(&fromRole, &Page::SizeChanged);
    page(1).SetPageSize(QSize(1, 1));
    EXPECT_EQ(viaOriginal.count(), 1);
    EXPECT_EQ(page(1).AddPageObject(std::make_shared<HighlightTextPageObject>(
                  PageObject::New, PageObject::SelectionLayer)),
              2);

    const QVariant thumbnail = role(*model, 1, PagesModel::PreviewDataRole);
    EXPECT_EQ(QMetaType::typeName(thumbnail.userType()), QByteArray("Kestrix::PDF::UI::Preview"));
    EXPECT_TRUE(thumbnail.value<UI::Preview>() == preview(1));
}

TEST_F(PagesModelTest, FormChangesFromTheWorkerMarkTheDocumentChangedOnce) {
    // Kept outside the model so that the test can call it from another thread, and again after the
    // model is destroyed.
    IPDFProvider::FormChangeCallback onFormChange;
    EXPECT_CALL(provider(), SetCallbackOnFormChange(kDocumentId, _))
        .WillOnce([&](const std::int64_t&, const IPDFProvider::FormChangeCallback& callback) {
            onFormChange = callback;
        });
    MakeModel();
    QSignalSpy changed(model.get(), &PagesModel::hasChangesChanged);
    std::thread worker([&] {
        onFormChange();
        onFormChange();
    });
    worker.join();
    EXPECT_FALSE(model->HasChanges());  // applied on the GUI thread, later
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->HasChanges());
    // Two reports from the worker give one signal, because the second finds the flag already set.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool());

    model->SetHasChanges(false);
    EXPECT_EQ(changed.count(), 2);

    model.reset();
    onFormChange();  // the engine may call after the model is gone
    QCoreApplication::processEvents();
}

TEST_F(PagesModelTest, PermissionsAreAskedAnewEachTime) {
    MakeModel();
    // The two answers differ, so a model that remembered the first would fail the second check.
    EXPECT_CALL(provider(), IsPrintProtected(kDocumentId))
        .WillOnce(Return(true))
        .WillOnce(Return(false));
    EXPECT_TRUE(model->isPrintProtected());
    EXPECT_FALSE(model->isPrintProtected());
    EXPECT_CALL(provider(), IsEditPagesProtected(kDocumentId)).WillOnce(Return(true));
    EXPECT_TRUE(model->isEditPagesProtected());
}

}  // namespace
