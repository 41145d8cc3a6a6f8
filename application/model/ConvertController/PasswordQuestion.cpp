/*
 * Asks for a document's password in a modal dialog and blocks until the user answers, so it must
 * run on the GUI thread.
 */
#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>

#include "ConverterServices.h"

namespace Kestrix::PDF::Convertation {

std::optional<std::string> AskPasswordInDialog(const QString& fileName) {
    QInputDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setWindowTitle(QCoreApplication::translate("PasswordDialog", "Password"));
    dialog.setLabelText(
        fileName + QCoreApplication::translate("PasswordDialog", " is protected.") +
        QLatin1Char('\n') +
        QCoreApplication::translate("PasswordDialog", "Enter a password to open document"));
    // Cancelling gives nullopt, whereas accepting an empty field gives an empty string; callers
    // can tell the two apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

}  // namespace Kestrix::PDF::Convertation
