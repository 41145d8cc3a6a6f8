/*
 * Tests how the registry passes work to the slide show and the signature dialog and takes the
 * results back. Signals are emitted or a scripted dialog is supplied, and the fixture's log shows
 * what reached the window. The dialog closes itself from a timer, so its modal loop ends without a
 * user.
 */
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "Fixtures.h"
#include "RegistryFixture.h"
#include "SignatureDialog.h"
#include "slideshow/PresentationController.h"

using namespace RegistryFixtures;

namespace {
enum class Answer { Accept, Reject, ImageButton };

// Answers itself as soon as its modal loop runs.
class ScriptedSignatureDialog : public Kestrix::PDF::UI::SignatureDialog {
public:
    explicit ScriptedSignatureDialog(Answer answer) {
        // A zero timer fires only when an event loop runs, so the answer comes after construction.
        // Having the dialog as context cancels it if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this, answer] {
            if (answer == Answer::Accept) return accept();
            // This branch goes on to the rejection below, so asking for an image also closes the
            // dialog.
            if (answer == Answer::ImageButton) emit imageDialogRequested();
            reject();
        });
    }
    QImage GetImage() const override {
        QImage drawing(40, 20, QImage::Format_ARGB32);
        drawing.fill(Qt::blue);
        return drawing;
    }
};
}  // namespace

TEST_F(RegistryTest, AClosedSlideShowShowsItsLastPageInTheCurrentDocument) {
    const QString a = Path("a.pdf");
    WritePdf(a, 3);
    Open(a);
    QObject::connect(Model(a), &Kestrix::PDF::PagesModel::showDestination,
                     [this](int page, double x, double y) {
                         log << QString("showDestination %1 %2 %3").arg(page).arg(x).arg(y);
                     });
    log.clear();

    emit registry->Features().handOffs.GetPresentationController().SlideShowClosed(2);
    EXPECT_EQ(log, QStringList({"slideShowClosed", "showDestination 2 0 0"}));

    // With no document left to show the page in, only the closing itself is reported.
    registry->closeModel(Url(a));
    log.clear();
    emit registry->Features().handOffs.GetPresentationController().SlideShowClosed(1);
    EXPECT_EQ(log, QStringList({"slideShowClosed"}));
}

TEST_F(RegistryTest, TheSignatureDialogRunsAfterTheRequestAndIsAlwaysDisposedOf) {
    const QString a = Path("a.pdf");
    WritePdf(a, 3);
    Open(a);
    const struct {
        Answer answer;
        QStringList log;
    } cases[] = {
        {Answer::ImageButton, {"imageDialogRequestedForSigning"}},
        {Answer::Reject, {}},
        // Objects 0 and 1 of every page are its search and selection highlights.
        {Answer::Accept, {"signatureAdded 2 2"}},
    };
    for (const auto& c : cases) {
        QPointer<ScriptedSignatureDialog> dialog;
        int made = 0;
        registry->Features().handOffs.SetSignatureDialogFactory([&] {
            ++made;
            // The guarded pointer turns null when the dialog is destroyed, which is how the test
            // sees its disposal.
            dialog = new ScriptedSignatureDialog(c.answer);
            return static_cast<Kestrix::PDF::UI::SignatureDialog*>(dialog);
        });
        log.clear();
        registry->requestAddSignature(2, 300.0, 400.0);
        EXPECT_EQ(made, 0) << "the dialog must not run inside the request";
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // Deferred deletions are delivered by hand, since ordinary event processing may leave
            // them queued.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return made == 1 && dialog.isNull();
        }));
        EXPECT_EQ(log, c.log);
    }
}
