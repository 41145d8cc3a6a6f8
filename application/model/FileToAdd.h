#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Kestrix::PDF {

class GuiRelay;
class IPDFProvider;

// Asks the user for the password of the protected file at a local path; no value when the
// user declines.
using AskPassword = std::function<std::optional<std::string>(const QString& localPath)>;

// A PDF document or picture whose pages are to be added to a document.
struct FileToAdd {
    std::int64_t documentId = -1;   // open in the bridge when 0 or more; the caller closes it
    std::string password;           // what opened it; empty when none was needed
    bool passwordDeclined = false;  // it is protected and the user gave no password
    QString problem;                // why it cannot be added, in the user's words; empty if open
};

// Opens a file for adding its pages. A protected file is tried with each password `ask`
// answers, asked again after a wrong one, until it opens or no password comes. A file that
// opens without a page cannot be added either. `done` gets the outcome on the GUI thread
// through the relay (at once for a file that cannot be tried).
void OpenFileToAddThen(std::shared_ptr<IPDFProvider> provider, const QUrl& file, AskPassword ask,
                       std::shared_ptr<GuiRelay> relay, std::function<void(const FileToAdd&)> done);
// Why a file cannot be tried at all (not on this computer, no such file, or not readable);
// empty when it can.
QString ProblemBeforeOpening(const QUrl& file);
// Whether this program may read the file at a local path: opening it tells, also where
// permissions are not all (access lists, a mount read-protected).
bool CanReadFile(const QString& localPath);

// A file whose pages were not added, and why.
struct AddFailure {
    QUrl file;
    QString problem;
    bool passwordDeclined = false;
};

}  // namespace Kestrix::PDF
