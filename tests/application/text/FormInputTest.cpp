/*
 * Drives form fields through the page model the way a viewer does: click to focus, then send
 * characters, keys and clipboard commands. Events are answered later by a worker, so the helpers
 * send one, wait for its answer signal and return it. Results are mostly read from a saved copy
 * with mutool, which shows what really reached the document. Tests that count signals let the
 * worker settle first.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <functional>

#include "TextModelFixture.h"
#include "model/DocumentWriter.h"
#include "model/FormKeyFlags.h"

namespace Kestrix::PDF::Testing {
namespace {

// These go to formFieldOnKeyDown unchanged and follow the Windows virtual key numbering, not
// Qt::Key.
constexpr int kDelete = 0x2E;
constexpr int kF1 = 0x70;

// Field widgets are objects 6.. (one page: page 4, content 5).
const std::vector<std::string> kFields = {
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [10 700 210 730] /DA (/Helv 12 Tf "
    "0 g) >>",
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (code) /MaxLen 3 /Rect [10 600 210 630] /DA "
    "(/Helv 12 Tf 0 g) >>",
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (fixed) /Ff 1 /V (keep) /Rect [10 500 210 530] "
    "/DA (/Helv 12 Tf 0 g) >>",
    "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /Rect [300 600 320 620] "
    "/MK << >> >>",
    "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 49152 /T (pick) /V /Off /AS /Off /Rect [300 "
    "500 320 520] /AP << /N << /One 12 0 R /Off 12 0 R >> >> >>",
    "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (colour) /Opt [(red) (green)] /V "
    "(red) /Rect [300 700 400 730] /DA (/Helv 12 Tf 0 g) >>",
    "<< /Type /Annot /Subtype /Widget /FT /Ch /T (size) /Opt [(S) (M) (L)] /V (S) /Rect [400 300 "
    "500 400] /DA (/Helv 12 Tf 0 g) >>",
};

class FormFieldTest : public TextModelTest {
protected:
    void SetUp() override {
        PageSpec page;
        // The list order fixes the object numbers: name is 6, code 7, fixed 8, agree 9, and so on
        // up to size, 12. Both /Fields and the numbers given to SavedObject rely on it, so a new
        // field belongs at the end and must be added to /Fields as well.
        page.annotationObjects = kFields;
        Open({page},
             "/AcroForm << /DA (/Helv 12 Tf 0 g) /Fields [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R "
             "11 0 R 12 0 R] >>");
    }

    // Takes page coordinates as written in the /Rect entries, on the first page, and gives the
    // view's coordinates.
    QPointF At(double x, double y) const { return ToView(0, x, y); }
    bool Focus(double x, double y) {
        const QPointF p = At(x, y);
        return Focused(0, p.x(), p.y());
    }
    // The worker's answer to a focusing click.
    bool Focused(int page, double x, double y) {
        // The spy must exist before the click is sent, or an early answer would be lost. The
        // emptiness check matters for the same reason: wait() looks for a further signal and would
        // run into the 10 second limit if the answer were already there.
        QSignalSpy answers(m_model.get(), &PagesModel::formFieldFocusAnswered);
        m_model->focusFormField(page, x, y);
        if (answers.isEmpty() && !answers.wait(10000)) return false;
        return answers.first().at(1).toBool();
    }
    // Sends an event with `send` and waits for the field's answer: whether it took the event.
    // False when nothing was sent.
    bool Answered(const std::function<bool()>& send) {
        QSignalSpy answers(m_model.get(), &PagesModel::formFieldEventAnswered);
        // A refused event gets no answer, so waiting for one would only use up the time limit.
        if (!send()) return false;
        if (answers.isEmpty() && !answers.wait(10000)) return false;
        return answers.first().at(1).toBool();
    }
    bool Char(const QString& key, bool ctrl = false) {
        return Answered([&] {
            // Ctrl is the third of the six flags, the same order that FormKeyFlags takes.
            return m_model->formFieldOnChar(0, key, false, false, ctrl, false, false, false);
        });
    }
    bool KeyDown(int key) {
        return Answered([&] {
            return m_model->formFieldOnKeyDown(0, key, false, false, false, false, false, false);
        });
    }
    void Clipboard(void (PagesModel::*operation)(int)) {
        // The operations return void, so the comma expression supplies the true that makes
        // Answered wait. The answer itself is dropped; the wait ensures the clipboard or field has
        // been dealt with before the test looks.
        Answered([&] { return (m_model.get()->*operation)(0), true; });
    }
    bool Type(const QString& text) {
        bool all = true;
        // Char stands before "&& all" so that later characters are still sent after a refusal. It
        // sends one UTF-16 unit at a time, so a character made of two units must go through Char
        // as a whole.
        for (QChar c : text) all = Char(QString(c)) && all;
        return all;
    }
    // The saved file as an independent tool reads it.
    std::string SavedObject(int object) {
        const std::string path = Path("saved.pdf");
        // Every call saves the document again and blocks until the file is written, so the output
        // reflects the events answered so far.
        EXPECT_TRUE(m_hub->SaveDocumentAs(m_id, ioPath(path)).get());
        return Pdfium::Test::RunTool("mutool", {"show", path, std::to_string(object)}).output;
    }
};

TEST(FormKeyFlagsTest, ModifiersMakeTheEngineBits) {
    // Each flag has its own bit. The last two rows set three flags each and share none, and 35 +
    // 28 = 63 fills the six low bits, so a missing or doubled bit changes a sum.
    struct Case {
        bool repeat, shift, ctrl, alt, meta, keypad;
        int flags;
    } cases[] = {
        {false, false, false, false, false, false, 0},
        {false, true, false, false, false, false, 1},
        {true, true, true, false, false, false, 35},
        {false, false, false, true, true, true, 28},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormKeyFlags(c.repeat, c.shift, c.ctrl, c.alt, c.meta, c.keypad), c.flags);
}

TEST_F(FormFieldTest, KindsUnderThePointer) {
    // The kinds are PDFium's form field types. The /Ff values make the difference within a field
    // type: 49152 includes the radio bit that turns a button into kind 3, and 131072 is the combo
    // bit that gives kind 4, while the choice field without it is a list, kind 5. The last point
    // lies on no field.
    struct Case {
        double x, y;
        int kind;
    } cases[] = {{50, 715, 6},  {310, 610, 2}, {310, 510, 3},
                 {350, 715, 4}, {450, 350, 5}, {550, 100, -1}};
    for (const Case& c : cases) {
        const QPointF p = At(c.x, c.y);
        EXPECT_EQ(answeredHitTest(*m_hub, m_id,
                                  [&] { return m_model->typeInsideFormField(0, p.x(), p.y()); }),
                  c.kind)
            << c.x << "," << c.y;
    }
}

TEST_F(FormFieldTest, TypedValueIsSavedAndChangesTheDocumentOnce) {
    QSignalSpy changed(m_model.get(), &PagesModel::hasChangesChanged);
    QSignalSpy rows(m_model.get(), &PagesModel::dataChanged);
    ASSERT_TRUE(Focus(50, 715));
    EXPECT_EQ(rows.count(), 1) << "the focused field is drawn";
    EXPECT_FALSE(KeyDown(kF1)) << "a key the field does not use";
    // Without this the zero below would prove nothing, because a change signal could still be on
    // its way.
    WorkerSettled();
    EXPECT_EQ(changed.count(), 0) << "an ignored key changes nothing";
    EXPECT_TRUE(Type("Hi"));
    // Called directly, not through Char: an empty key is refused at once and no answer follows.
    EXPECT_FALSE(m_model->formFieldOnChar(0, "", false, false, false, false, false, false));
    WorkerSettled();
    // Two characters were typed, but the signal reports the flag turning over, not each edit.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(m_model->HasChanges());
    EXPECT_NE(SavedObject(6).find("/V (Hi)"), std::string::npos) << SavedObject(6);

    // Typing has caused redraws of its own, so counting starts afresh. The first click on empty
    // space takes the focus away and redraws once; the second finds no focus to remove.
    rows.clear();
    EXPECT_FALSE(Focus(550, 100));
    EXPECT_EQ(rows.count(), 1) << "leaving the field redraws it";
    EXPECT_FALSE(Focus(550, 100));
    EXPECT_EQ(rows.count(), 1) << "nothing to redraw";
}

// The keys' answers and the engine's change marks are still on their way when the save comes.
TEST_F(FormFieldTest, ASaveRightAfterTypingHoldsTheKeysAndLeavesNothingUnsaved) {
    ASSERT_TRUE(Focus(50, 715));
    // The return value only says that the key was sent. Its answer is deliberately not awaited, so
    // the save has to overtake nothing and still include both keys.
    for (const char* key : {"O", "k"})
        ASSERT_TRUE(m_model->formFieldOnChar(0, key, false, false, false, false, false, false));
    EXPECT_TRUE(m_model->FormEventsPending()) << "Save is offered before the change is marked";
    const std::string path = Path("typed.pdf");
    ASSERT_TRUE(savedAs(*m_model, QString::fromStdString(path)));
    WorkerSettled();
    EXPECT_FALSE(m_model->FormEventsPending());
    // Change marks that arrive after the save belong to keys the file already holds, so they must
    // not flag the document as unsaved again.
    EXPECT_FALSE(m_model->HasChanges());
    EXPECT_NE(Pdfium::Test::RunTool("mutool", {"show", path, "6"}).output.find("/V (Ok)"),
              std::string::npos);
}

TEST_F(FormFieldTest, CharactersOutsideTheBasicPlaneStayWhole) {
    ASSERT_TRUE(Focus(50, 715));
    // U+1F600 takes two UTF-16 units, D83D and DE00. The last unit alone is half a character, so
    // it is refused without being sent.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_FALSE(
        m_model->formFieldOnChar(0, smile.right(1), false, false, false, false, false, false))
        << "a lone half is refused";
    EXPECT_TRUE(Char(smile));
    // The value is saved as UTF-16 after the byte order mark FEFF, and shown as hex. Upper case
    // makes the comparison independent of the tool's digit style.
    QString saved = QString::fromStdString(SavedObject(6)).toUpper();
    EXPECT_TRUE(saved.contains("FEFFD83DDE00")) << saved.toStdString();
}

TEST_F(FormFieldTest, ReadOnlyAndMaximumLengthHold) {
    ASSERT_TRUE(Focus(50, 615));
    // With /MaxLen 3 the field takes a, b and c and refuses d, so Type is false although three
    // characters went in.
    EXPECT_FALSE(Type("abcd"));
    // A read-only field can still be focused; it is typing, Delete and paste that must leave its
    // value alone.
    ASSERT_TRUE(Focus(50, 515));
    EXPECT_FALSE(Type("x"));
    EXPECT_FALSE(KeyDown(kDelete));
    Clipboard(&PagesModel::formFieldOnPaste);
    const std::string saved = SavedObject(7);
    EXPECT_NE(saved.find("/V (abc)"), std::string::npos) << saved;
    EXPECT_NE(SavedObject(8).find("/V (keep)"), std::string::npos);
}

TEST_F(FormFieldTest, CutAndPasteGoThroughTheSystemClipboard) {
    ASSERT_TRUE(Focus(50, 715));
    ASSERT_TRUE(Type("abc"));
    ASSERT_TRUE(Char(QString(QChar(1)), true));  // select all
    Clipboard(&PagesModel::formFieldOnCut);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");
    QGuiApplication::clipboard()->setText("xyz");
    Clipboard(&PagesModel::formFieldOnPaste);
    // Pasting twice shows that the cut emptied the field and that the caret ends up behind the
    // pasted text: "xyz" becomes "xyzxyz", with no "abc" left.
    Clipboard(&PagesModel::formFieldOnPaste);
    EXPECT_NE(SavedObject(6).find("/V (xyzxyz)"), std::string::npos);

    QGuiApplication::clipboard()->setText("kept");
    Clipboard(&PagesModel::formFieldOnCopy);  // nothing selected
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST_F(FormFieldTest, ClickTogglesACheckBox) {
    // Focusing is a real click, so this one call moves the box from /Off to its on state.
    Focus(310, 610);
    EXPECT_NE(SavedObject(9).find("/V /Yes"), std::string::npos);
}

TEST_F(FormFieldTest, PagesOutsideTheDocumentAreErrors) {
    // There is one page, so -1 and 1 are the nearest indexes outside. The four calls before the
    // first count report one error each.
    QSignalSpy errors(m_model.get(), &PagesModel::unknownError);
    EXPECT_EQ(m_model->typeInsideFormField(-1, 10, 10), -1);
    EXPECT_FALSE(Focused(1, 10, 10));
    EXPECT_FALSE(m_model->formFieldOnChar(1, "a", false, false, false, false, false, false));
    m_model->formFieldOnPaste(-1);
    EXPECT_EQ(errors.count(), 4);
    m_model->formFieldOnCut(1);
    EXPECT_EQ(errors.count(), 6) << "the copy step and the cut step each report it";
}

}  // namespace
}  // namespace Kestrix::PDF::Testing
