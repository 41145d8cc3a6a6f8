/*
 * Decides whether a file can supply pages and words each refusal for the user. A file is first
 * checked without the engine; one that passes is opened through OpenAskingPassword, and the answer
 * becomes a FileToAdd with either an open document or a problem. A refusal keeps the document
 * number at -1, so there is nothing to close.
 */
#include "model/FileToAdd.h"

#include <documenthub/IPDFProvider.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "model/PasswordOpening.h"

namespace Kestrix::PDF {

namespace {
QString Text(const char* text) {
    return QCoreApplication::translate("FileToAdd", text);
}

FileToAdd Refused(const QString& problem, bool passwordDeclined = false) {
    FileToAdd result;
    result.problem = problem;
    result.passwordDeclined = passwordDeclined;
    return result;
}

// What the engine's answer means for adding the file's pages.
FileToAdd FromOpening(IPDFProvider& provider, const PasswordOpening& opened) {
    // Tested before the document number, so a declined password is not reported as damage.
    if (opened.passwordDeclined) return Refused(Text("The file is protected by a password."), true);
    if (opened.documentId < 0)
        return Refused(Text("The file is damaged, or it is not a PDF document or a picture."));
    // The engine repairs some damaged files into documents without pages.
    if (provider.GetPageCount(opened.documentId) <= 0) {
        // The refusal does not carry the number, so the document has to be closed here.
        provider.CloseDoument(opened.documentId);
        return Refused(Text("The file has no pages."));
    }
    FileToAdd result;
    result.documentId = opened.documentId;
    result.password = opened.password;
    return result;
}
}  // namespace

QString ProblemBeforeOpening(const QUrl& file) {
    if (!file.isLocalFile()) return Text("Only files on this computer can be added.");
    // isFile also refuses a folder.
    if (!QFileInfo(file.toLocalFile()).isFile()) return Text("The file does not exist.");
    if (!CanReadFile(file.toLocalFile()))
        return Text("The file cannot be read: you may not have permission to read it.");
    return {};
}

bool CanReadFile(const QString& localPath) {
    QFile file(localPath);
    return file.open(QIODevice::ReadOnly);
}

void OpenFileToAddThen(std::shared_ptr<IPDFProvider> provider, const QUrl& file, AskPassword ask,
                       std::shared_ptr<GuiRelay> relay,
                       std::function<void(const FileToAdd&)> done) {
    const QString problem = ProblemBeforeOpening(file);
    if (!problem.isEmpty()) {
        // Runs before this function returns, so the caller must be ready for the outcome during
        // the call.
        done(Refused(problem));
        return;
    }
    const QString local = file.toLocalFile();
    // Without an `ask` function a protected file counts as declined.
    OpenAskingPassword(
        provider, ioPath::innerFrom(local),
        [ask = std::move(ask), local] { return ask ? ask(local) : std::nullopt; }, std::move(relay),
        [provider, done = std::move(done)](const PasswordOpening& opened) {
            done(FromOpening(*provider, opened));
        });
}

}  // namespace Kestrix::PDF
