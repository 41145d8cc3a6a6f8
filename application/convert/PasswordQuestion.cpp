#include "ConverterServices.h"
#include "PasswordDialog.h"

namespace Kestrix::PDF::Convertation {

std::optional<std::string> AskPasswordInDialog(const QString& fileName) {
    UI::PasswordDialog dialog(fileName, nullptr);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.GetPassword();
}

}  // namespace Kestrix::PDF::Convertation
