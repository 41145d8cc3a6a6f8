// Runs the whole program on one document and takes a signature from a picture file, as a user
// does: Edit, Signature, the signature dialog's Image button, the picture in the file dialog.
// The picture must land on the page and, with the user's consent, the usage file must say where
// the image came from.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ProgramUnderTest.h"
#include "UserInput.h"
#include "WindowDriving.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPatience = 30000;

struct Outcome {
    bool dialogShown = false;
    bool imageButtonClicked = false;
    bool fileDialogShown = false;
    bool pictureSelected = false;
    bool saved = false;
};
Outcome g_outcome;
QString g_document;
QString g_picture;

// The signature dialog runs its own event loop inside the registry's handler: it is answered
// from a timer, once it shows.
void ClickImageButtonOfSignatureDialog() {
    QWidget* dialog = QApplication::activeModalWidget();
    auto* button = dialog ? dialog->findChild<QPushButton*>("imageOpenButton") : nullptr;
    if (!button || !button->isVisible()) {
        QTimer::singleShot(50, ClickImageButtonOfSignatureDialog);
        return;
    }
    g_outcome.dialogShown = true;
    QTest::mouseClick(button, Qt::LeftButton);
    g_outcome.imageButtonClicked = true;
}

void Use() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    QQuickItem* page = WaitForFirstPage(
        [](QQuickItem* page) { return page->width() > 100 && Visible("editButtonToolbar"); },
        kPatience);
    if (!page) return;
    QQuickItem* view = EnclosingPageView(FindPagesList());
    Click(Visible("editButtonToolbar"));
    QQuickItem* signatureButton = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (signatureButton = Visible("addSignatureButtonSubToolbar")); }, kPatience))
        return;

    QTimer::singleShot(0, ClickImageButtonOfSignatureDialog);
    Click(signatureButton);
    QFileDialog* files = nullptr;
    if (!QTest::qWaitFor([&] { return (files = ShownFileDialog()); }, kPatience)) return;
    g_outcome.fileDialogShown = true;
    auto* name = files->findChild<QLineEdit*>("fileNameEdit");
    if (!name) return;
    // Typed letter by letter, the path would open the dialog's completion list under a window
    // manager, which takes the keys that follow.
    name->setText(g_picture);
    QTest::keyClick(name, Qt::Key_Return);

    g_outcome.pictureSelected = QTest::qWaitFor(
        [&] {
            QQuickItem* control = SelectedObjectControl(view);
            return control && control->parentItem()->objectName() == "ImageTransformItem";
        },
        kPatience);
    SaveShot(page->window(), "signature-from-picture.png");
    ApplyAndSave(view);
    g_outcome.saved =
        QTest::qWaitFor([&] { return !IsFileChanged(RegistryOf(view), g_document); }, kPatience);
}

// The "SOURCE" of every ADD_IMAGE line of the usage file.
QStringList AddImageSources(const QString& events) {
    QFile file(events);
    QStringList sources;
    if (!file.open(QIODevice::ReadOnly)) return sources;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (event.value("event").toString() == "ADD_IMAGE")
            sources << event.value("params").toObject().value("SOURCE").toString();
    }
    return sources;
}

TEST(SignatureImageEndToEnd, ImageButtonPutsThePictureOnThePageAndRecordsItsSource) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_document = home.filePath("letter.pdf");
    g_picture = home.filePath("signature.png");
    const QString events = home.filePath("usage.jsonl");
    WriteNumberedPages(g_document, 1);
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor("#2c2b9b"));
    ASSERT_TRUE(picture.save(g_picture));
    {
        QSettings product(home.filePath("config/Kestrix/FolvexProduct.ini"), QSettings::IniFormat);
        product.setValue("sendStatistics", true);
    }
    qputenv("FOLVEX_USAGE_EVENTS_FILE", events.toLocal8Bit());

    EXPECT_EQ(RunProgram(home, {g_document}, StartUserOf<Use>), 0);

    EXPECT_TRUE(g_outcome.dialogShown);
    EXPECT_TRUE(g_outcome.imageButtonClicked);
    ASSERT_TRUE(g_outcome.fileDialogShown) << "the Image button opens the add-image dialog";
    EXPECT_TRUE(g_outcome.pictureSelected);
    EXPECT_TRUE(g_outcome.saved);
    const std::vector<QTransform> placements = ImagePlacements(g_document);
    ASSERT_EQ(placements.size(), 1u) << "the chosen picture, and no drawn signature";
    EXPECT_NEAR(placements.front().m11() / placements.front().m22(), 1.5, 0.02);
    EXPECT_EQ(AddImageSources(events), QStringList{"SIGN_FILE"});
}

}  // namespace
