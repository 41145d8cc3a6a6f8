#include "PageModelRelays.h"

#include <glog/logging.h>

#include "FileExistsText.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

void PageModelRelays::Connect(PagesModel* model) {
    // By name: a page model that does not (yet) send one of these has nothing to relay.
    static const std::pair<const char*, const char*> relays[] = {
        {SIGNAL(unknownError()), SLOT(onUnknownError())},
        {SIGNAL(editRefused(QString)), SLOT(onEditRefused(QString))},
        {SIGNAL(fileExistsError(QString, QUrl, int)), SLOT(onFileExistsError(QString, QUrl, int))},
        {SIGNAL(pagesInserted(int, int)), SIGNAL(selectChanged(int, int))},
        {SIGNAL(appendError(QString)), SLOT(onAppendError(QString))},
        {SIGNAL(printError()), SIGNAL(printError())},
        {SIGNAL(unsupportedFormatError(QString, QString)),
         SLOT(onUnsupportedFormatError(QString, QString))},
        {SIGNAL(fileSaveError()), SLOT(onFileSaveError())},
        {SIGNAL(fileChangedOnDiskError()), SLOT(onFileChangedOnDiskError())},
        {SIGNAL(sourceRewrittenError()), SLOT(onSourceRewrittenError())},
        {SIGNAL(signaturesWouldBreak()), SLOT(onSignaturesWouldBreak())},
        {SIGNAL(diskFullError()), SLOT(onDiskFullError())},
    };
    for (const auto& relay : relays) {
        // SIGNAL() prefixes the signature with a code digit.
        const QByteArray signature = QMetaObject::normalizedSignature(relay.first + 1);
        if (model->metaObject()->indexOfSignal(signature) < 0) {
            VLOG(10) << "Page model sends no " << relay.first + 1;
            continue;
        }
        connect(model, relay.first, this, relay.second);
    }
}

void PageModelRelays::onUnknownError() {
    emit errorDialogRequested(tr("An error has occurred while processing the file."));
    emit TrackError(Statistics::ErrorType::PageModelError);
}

void PageModelRelays::onEditRefused(const QString& reason) {
    emit errorDialogRequested(reason);
    emit TrackError(Statistics::ErrorType::PageModelError);
}

void PageModelRelays::onFileExistsError(QString filePath, QUrl url, int idx) {
    emit fileExistsError(ShortFileNameForPrompt(filePath) + tr(" already exists"), url, idx);
}

void PageModelRelays::onAppendError(QString filePath) {
    // A local name may hold '#', '?' or '%', which a URL parser would take apart.
    emit appendError(QUrl::fromLocalFile(filePath));
}

void PageModelRelays::onUnsupportedFormatError(QString filePath, QString description) {
    emit documentOpenFailed(QUrl::fromLocalFile(filePath), description);
}

void PageModelRelays::onFileSaveError() {
    emit errorDialogRequested(
        tr("Can't save changes to this file.\nTry to save to another\nfile or folder."));
}

// Nothing was replaced and the changes stay in the window, so another disk can take them.
void PageModelRelays::onDiskFullError() {
    emit errorDialogRequested(
        tr("The disk is full, so the file was not saved.\nYour changes are kept: free some space\n"
           "or use Save As to save to another disk."));
}

// The document's own bytes are intact: a copy elsewhere still holds the user's changes.
void PageModelRelays::onFileChangedOnDiskError() {
    emit errorDialogRequested(
        tr("Another program changed this file.\nYour changes were not "
           "saved over it.\nUse Save As to keep them."));
}

// The document reads its pages from the file that was rewritten: whatever is written now would
// mix the two versions, so no road is offered but opening the file again.
void PageModelRelays::onSourceRewrittenError() {
    emit errorDialogRequested(
        tr("Another program rewrote this file\nwhile it was open, so your "
           "changes\ncannot be saved. Open it again."));
}

void PageModelRelays::onSignaturesWouldBreak() {
    emit signaturesWouldBreak(sender());
}

}  // namespace Kestrix::PDF
