#include <kestrix/Application.h>

#include "ConverterServices.h"
#include "PasswordDialog.h"

namespace Kestrix::PDF::Convertation {

namespace {
// Every box of the program is titled with the product's full name; without it the window
// system would show the application's internal name.
QString ProductTitle() {
    const App::Application* application = App::Application::Instance();
    const auto customization = application ? application->GetCustomizationManager() : nullptr;
    return customization ? QString::fromStdString(customization->GetProductNameWithOrgVersioned())
                         : QString();
}
}  // namespace

std::optional<std::string> AskPasswordInDialog(const QString& fileName) {
    UI::PasswordDialog dialog(fileName, nullptr);
    dialog.setWindowTitle(ProductTitle());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.GetPassword();
}

}  // namespace Kestrix::PDF::Convertation
