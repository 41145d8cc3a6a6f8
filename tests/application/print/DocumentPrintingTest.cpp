/*
 * Tests the two ways PrintDocument ends without a result before any page is printed. A protected
 * document is turned down silently, whereas a missing system printer is announced through the
 * model's printError signal.
 */
#include <QPrinterInfo>
#include <QSignalSpy>

#include "PagesModelFixture.h"
#include "model/DocumentPrinting.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using ::testing::_;
using ::testing::Return;

TEST_F(PagesModelTest, APrintProtectedDocumentIsRefusedWithoutDialogOrError) {
    MakeModel();
    // Set after MakeModel, so the protection has to be asked for when printing starts.
    ON_CALL(provider(), IsPrintProtected(kDocumentId)).WillByDefault(Return(true));
    EXPECT_CALL(provider(), GeneratePageImage(_, _, _, _, _)).Times(0);
    QSignalSpy errors(model.get(), &PagesModel::printError);

    EXPECT_FALSE(model->Printing().PrintDocument().has_value());
    EXPECT_EQ(errors.count(), 0);
}

TEST_F(PagesModelTest, PrintingWithoutASystemPrinterReportsAPrintError) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a system printer is set up; its dialog would wait for a user";
    MakeModel();
    QSignalSpy errors(model.get(), &PagesModel::printError);

    EXPECT_FALSE(model->Printing().PrintDocument().has_value());
    EXPECT_EQ(errors.count(), 1);
    // The printer is kept: a second attempt reports once more rather than twice.
    EXPECT_FALSE(model->Printing().PrintDocument().has_value());
    // One more error per attempt: a signal connected again on each call would bring the count to
    // 3.
    EXPECT_EQ(errors.count(), 2);
}
