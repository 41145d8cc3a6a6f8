#include "model/FileToAdd.h"

#include <documenthub/IPDFProvider.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace Kestrix::PDF {

namespace {
QString Text(const char* text) {
    return QCoreApplication::translate("FileToAdd", text);
}
}  // namespace

FileToAdd OpenFileToAdd(IPDFProvider& provider, const QUrl& file, const AskPassword& ask) {
    FileToAdd result;
    if (!file.isLocalFile()) {
        result.problem = Text("Only files on this computer can be added.");
        return result;
    }
    const QString local = file.toLocalFile();
    if (!QFileInfo(local).isFile()) {
        result.problem = Text("The file does not exist.");
        return result;
    }
    const ioPath path = ioPath::innerFrom(local);
    IPDFProvider::OpenDocInfo opened = provider.OpenDocument(path, {}).get();
    while (opened.documentId < 0 && opened.passwordRequired) {
        const std::optional<std::string> answer = ask ? ask(local) : std::nullopt;
        if (!answer) {
            result.passwordDeclined = true;
            result.problem = Text("The file is protected by a password.");
            return result;
        }
        result.password = *answer;
        opened = provider.OpenDocument(path, result.password).get();
    }
    if (opened.documentId < 0) {
        result.problem = Text("The file is damaged, or it is not a PDF document or a picture.");
        return result;
    }
    // The engine repairs some damaged files into documents without pages.
    if (provider.GetPageCount(opened.documentId) <= 0) {
        provider.CloseDoument(opened.documentId);
        result.problem = Text("The file has no pages.");
        return result;
    }
    result.documentId = opened.documentId;
    return result;
}

}  // namespace Kestrix::PDF
