/*
 * The tests operate the password dialog as a user would, with key presses and mouse clicks sent to
 * child widgets found by name, and compare the result code, the password and the label texts.
 * Modal runs go through RunModal, which acts from a timer inside the dialog's own event loop. The
 * last test covers the prompt function that creates its dialog itself, so there the dialog has to
 * be picked up as the active modal widget.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "ConverterServices.h"
#include "ModalRun.h"
#include "PasswordDialog.h"

namespace {

using Kestrix::PDF::UI::PasswordDialog;

template <typename Widget>
Widget* Child(QWidget& dialog, const char* name) {
    // The lookup needs both the object name and the widget type to match, so renaming a control in
    // the dialog fails here with the name printed.
    auto* child = dialog.findChild<Widget*>(name);
    EXPECT_TRUE(child) << name;
    return child;
}

// Types each character as a key press carrying it, so any script can be typed.
void Type(QWidget* field, const QString& text) {
    for (const QChar character : text) {
        // The field takes the character from the event's text, which is why no key code is needed.
        // The event can live on the stack because sendEvent delivers it before returning.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(field, &press);
    }
}

// Answers every text of the dialog in upper case, as a translation would replace it.
class ShoutingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        // A null string means "no translation" to Qt, so texts of other contexts keep their source
        // wording.
        return QByteArray(context) == "PasswordDialog" ? QString(source).toUpper() : QString();
    }
    // A translator that loaded no file counts as empty, and Qt sends no language change when an
    // empty one is installed.
    bool isEmpty() const override { return false; }
};

TEST(PasswordDialog, ReturnsTheTypedPasswordOnlyWhenAccepted) {
    struct Case {
        const char* name;
        QString typed;
        const char* button;
        int result;
        std::string password;
    };
    // The password is expected as UTF-8, so ä becomes the two bytes c3 a4. The cancelled row still
    // expects the typed text: GetPassword does not depend on how the dialog was closed, and a
    // caller has to look at the result first.
    const std::vector<Case> cases = {
        {"empty", "", "acceptButton", QDialog::Accepted, ""},
        {"ascii", "secret 1", "acceptButton", QDialog::Accepted, "secret 1"},
        {"non-ascii", QString::fromUtf8("pässwörd"), "acceptButton", QDialog::Accepted,
         "p\xc3\xa4ssw\xc3\xb6rd"},
        {"cancelled", "secret", "cancelButton", QDialog::Rejected, "secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasswordDialog dialog("a.pdf");
        const int result = RunModal<PasswordDialog>(dialog, [&](PasswordDialog& shown) {
            Type(Child<QLineEdit>(shown, "passwordLine"), c.typed);
            QTest::mouseClick(Child<QPushButton>(shown, c.button), Qt::LeftButton);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.GetPassword(), c.password);
    }
}

TEST(PasswordDialog, EscapeRejectsAndThePasswordIsHidden) {
    PasswordDialog dialog("a.pdf");
    EXPECT_EQ(Child<QLineEdit>(dialog, "passwordLine")->echoMode(), QLineEdit::Password);
    const int result = RunModal<PasswordDialog>(
        dialog, [](PasswordDialog& shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(PasswordDialog, ALongNameIsShortenedInTheMiddleAndNeverWidensTheDialog) {
    // 300 letters plus the 8 of the ending give a name of 308 characters, far wider than the
    // label.
    const QString longName = QString(300, 'a') + "-end.pdf";
    PasswordDialog shortOne("a.pdf");
    PasswordDialog longOne(longName);
    EXPECT_EQ(longOne.size(), shortOne.size());
    EXPECT_EQ(longOne.minimumSize(), longOne.maximumSize()) << "fixed size";

    const QLabel* label = Child<QLabel>(longOne, "fileNameLabel");
    const QString full = longName + " is protected.";
    const QString shown = label->text();
    const int ellipsis = shown.indexOf(QChar(0x2026));
    // -1 would mean the text was not shortened and 0 that its beginning was lost. The checks below
    // cut the text at this index and skip the ellipsis itself.
    ASSERT_GT(ellipsis, 0) << shown.toStdString();
    EXPECT_TRUE(full.startsWith(shown.left(ellipsis))) << shown.toStdString();
    EXPECT_TRUE(full.endsWith(shown.mid(ellipsis + 1))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("protected.")) << shown.toStdString();
    EXPECT_GT(label->width(), 0);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width());
    EXPECT_EQ(Child<QLabel>(shortOne, "fileNameLabel")->text(), "a.pdf is protected.");
}

TEST(PasswordDialog, AChangeOfLanguageRetranslatesEveryText) {
    PasswordDialog dialog("a.pdf");
    const auto texts = [&dialog] {
        return QStringList{Child<QLabel>(dialog, "fileNameLabel")->text(),
                           Child<QLabel>(dialog, "messageLabel")->text(),
                           Child<QPushButton>(dialog, "acceptButton")->text(),
                           Child<QPushButton>(dialog, "cancelButton")->text()};
    };
    EXPECT_EQ(texts(), (QStringList{"a.pdf is protected.", "Enter a password to open document",
                                    "Ok", "Cancel"}));
    ShoutingTranslator translator;
    QCoreApplication::installTranslator(&translator);  // sends the language change
    // Widgets receive the language change as a posted event, so the loop has to run once before
    // the texts are read again.
    QCoreApplication::processEvents();
    const QStringList translated = texts();
    QCoreApplication::removeTranslator(&translator);
    // The file name keeps its lower case, which shows that it is inserted after the translation
    // and is not part of the translated text.
    EXPECT_EQ(translated, (QStringList{"a.pdf IS PROTECTED.", "ENTER A PASSWORD TO OPEN DOCUMENT",
                                       "OK", "CANCEL"}));
}

TEST(PasswordDialog, TheConversionPromptAnswersWithThePasswordOrNothing) {
    struct Case {
        const char* button;
        // No value stands for a cancelled prompt, which keeps it apart from an accepted empty
        // password.
        std::optional<std::string> answer;
    };
    for (const Case& c : {Case{"acceptButton", std::string("pw")}, Case{"cancelButton", {}}}) {
        SCOPED_TRACE(c.button);
        // The call under test blocks until its dialog closes, so the timer is set beforehand and
        // fires inside that dialog's loop.
        QTimer::singleShot(0, [&c] {
            auto* shown = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(shown);
            EXPECT_EQ(Child<QLabel>(*shown, "fileNameLabel")->text(), "x.pdf is protected.");
            Type(Child<QLineEdit>(*shown, "passwordLine"), "pw");
            QTest::mouseClick(Child<QPushButton>(*shown, c.button), Qt::LeftButton);
        });
        // A fallback against hanging; if no modal dialog is open by then, the cast gives null and
        // nothing happens.
        QTimer::singleShot(5000, [] {
            if (auto* left = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                left->reject();
        });
        EXPECT_EQ(Kestrix::PDF::Convertation::AskPasswordInDialog("x.pdf"), c.answer);
    }
}

}  // namespace
