/*
 * Builds a fixed-size modal dialog that names a protected file and takes its password. The
 * constructor makes Impl, which creates the widgets, fixes the size while the texts are still
 * empty, runs the layouts and only then fills in the texts. A language change repeats just that
 * last step. After exec() the password is read from the line edit, which lives as long as the
 * dialog.
 */
#include "PasswordDialog.h"

#include <kestrix/KFrame.h>
#include <kestrix/PlatformUtil.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Kestrix::PDF::UI {

namespace {
constexpr const char* kContext = "PasswordDialog";

// Passing the owner to the constructor installs the layout on that widget, which then owns it.
// Margins and spacing are zeroed because their defaults come from the platform style.
template <typename Layout>
Layout* TightLayout(QWidget* owner) {
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The object name is what a style sheet can use to select the widget.
template <typename Widget>
Widget* Named(const char* name, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

QString Translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}
}  // namespace

class PasswordDialog::Impl {
public:
    // Points at the dialog's widgets, which the dialog's object tree owns.
    struct UI {
        KFrame* centralFrame = nullptr;
        KFrame* iconFrame = nullptr;
        QLabel* lockIconLabel = nullptr;
        KFrame* messageAndButtonFrame = nullptr;
        KFrame* messageAndInputFieldFrame = nullptr;
        QLabel* fileNameLabel = nullptr;
        QLabel* messageLabel = nullptr;
        QLineEdit* passwordLine = nullptr;
        KFrame* buttonFrame = nullptr;
        QPushButton* acceptButton = nullptr;
        QPushButton* cancelButton = nullptr;
    };

    Impl(PasswordDialog* owner, const QString& fileName)
        : ui(std::make_unique<UI>()), fileName(fileName) {
        build(owner);
    }

    // Shortens the text to the label's present width, so the layouts must have run before. It
    // starts from the full fileName each time, so repeated calls never shorten an already
    // shortened text. Eliding in the middle keeps the start of the name and the end of the
    // sentence.
    void Retranslate() {
        QLabel* label = ui->fileNameLabel;
        // The leading space belongs to the translated text; a translation without it would join
        // the sentence to the file name.
        const QString text = fileName + Translated(" is protected.");
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
        ui->messageLabel->setText(Translated("Enter a password to open document"));
        ui->acceptButton->setText(Translated("Ok"));
        ui->cancelButton->setText(Translated("Cancel"));
    }

    // Declared before fileName and filled in the initializer list, because build() in the
    // constructor body uses both.
    const std::unique_ptr<UI> ui;
    const QString fileName;

private:
    // A hidden widget lays out its children only when shown; the file name is shortened to
    // the label's width before that, so the layouts are run now, outermost first.
    static void layOutHidden(std::initializer_list<QLayout*> outerToInner) {
        // Each layout sets the size of the frames inside it, so an inner one run first would work
        // with an outdated width.
        for (QLayout* layout : outerToInner) {
            layout->invalidate();
            layout->activate();
        }
    }

    void build(PasswordDialog* owner) {
        ui->centralFrame = Named<KFrame>("centralFrame", owner);
        ui->iconFrame = Named<KFrame>("iconFrame", ui->centralFrame);
        ui->lockIconLabel = Named<QLabel>("lockIconLabel", ui->iconFrame);
        ui->messageAndButtonFrame = Named<KFrame>("messageAndButtonFrame", ui->centralFrame);
        ui->messageAndInputFieldFrame =
            Named<KFrame>("messageAndInputFieldFrame", ui->messageAndButtonFrame);
        ui->fileNameLabel = Named<QLabel>("fileNameLabel", ui->messageAndInputFieldFrame);
        ui->messageLabel = Named<QLabel>("messageLabel", ui->messageAndInputFieldFrame);
        ui->passwordLine = Named<QLineEdit>("passwordLine", ui->messageAndInputFieldFrame);
        ui->passwordLine->setEchoMode(QLineEdit::Password);
        ui->buttonFrame = Named<KFrame>("buttonFrame", ui->messageAndButtonFrame);
        // Created after the password line and before Cancel, which gives the tab order password,
        // Ok, Cancel.
        ui->acceptButton = Named<QPushButton>("acceptButton", ui->buttonFrame);
        ui->cancelButton = Named<QPushButton>("cancelButton", ui->buttonFrame);

        auto* icon = TightLayout<QVBoxLayout>(ui->iconFrame);
        icon->addWidget(ui->lockIconLabel);
        icon->addStretch();
        auto* message = TightLayout<QVBoxLayout>(ui->messageAndInputFieldFrame);
        message->addWidget(ui->fileNameLabel);
        message->addWidget(ui->messageLabel);
        message->addWidget(ui->passwordLine);
        auto* buttons = TightLayout<QHBoxLayout>(ui->buttonFrame);
        buttons->addWidget(ui->acceptButton);
        // The stretch pushes the two buttons to opposite edges; the one between message and
        // buttons keeps the button row at the bottom.
        buttons->addStretch();
        buttons->addWidget(ui->cancelButton);
        auto* messageAndButtons = TightLayout<QVBoxLayout>(ui->messageAndButtonFrame);
        messageAndButtons->addWidget(ui->messageAndInputFieldFrame);
        messageAndButtons->addStretch();
        messageAndButtons->addWidget(ui->buttonFrame);
        auto* central = TightLayout<QHBoxLayout>(ui->centralFrame);
        central->addWidget(ui->iconFrame);
        central->addWidget(ui->messageAndButtonFrame);
        TightLayout<QVBoxLayout>(owner)->addWidget(ui->centralFrame);

        Util::RemoveMacFocusBorder(ui->passwordLine);
        connect(ui->acceptButton, &QPushButton::clicked, owner, &QDialog::accept);
        connect(ui->cancelButton, &QPushButton::clicked, owner, &QDialog::reject);

        // The style sheet and the empty widgets decide the size, so a long file name or a long
        // translation never stretches the dialog: the file name is shortened instead.
        owner->ensurePolished();
        owner->adjustSize();
        // The labels and buttons have no text yet, so their wording cannot enter this size.
        owner->setFixedSize(owner->minimumSize());
        // These four lead from the dialog down to fileNameLabel, whose width Retranslate() reads
        // next.
        layOutHidden({owner->layout(), central, messageAndButtons, message});
        Retranslate();
    }
};

PasswordDialog::PasswordDialog(const QString& fileName, QWidget* parent)
    : QDialog(parent), m_impl(std::make_unique<Impl>(this, fileName)) {}

// Defined here because unique_ptr needs the complete Impl to delete it. The widgets are deleted
// afterwards by the QDialog base.
PasswordDialog::~PasswordDialog() = default;

int PasswordDialog::exec() {
    return QDialog::exec();
}

// Returns UTF-8. Accepting with an empty field gives an empty string, which differs from
// declining.
std::string PasswordDialog::GetPassword() const {
    return m_impl->ui->passwordLine->text().toStdString();
}

void PasswordDialog::changeEvent(QEvent* event) {
    // Polishing inside build() can deliver other change events while m_impl is still null; testing
    // the type first keeps them from reaching it.
    if (event->type() == QEvent::LanguageChange) m_impl->Retranslate();
    QDialog::changeEvent(event);
}

}  // namespace Kestrix::PDF::UI
