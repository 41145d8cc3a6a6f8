#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include "statistics/StatisticsTypes.h"

namespace Kestrix::PDF {

class PagesModel;

// Turns the error and selection signals of the page models into the registry's messages for the
// user and its error statistics. GUI thread only.
class PageModelRelays : public QObject {
    Q_OBJECT
public:
    void Connect(PagesModel* model);

public slots:
    void onFileSaveError();

signals:
    void errorDialogRequested(QString text);
    void fileExistsError(QString text, QUrl filePath, int idx);
    void documentOpenFailed(QUrl filePath, QString description);
    void selectChanged(int fromIndex, int pagesCount);
    void appendError(QUrl filePath);
    void printError();
    void TrackError(Statistics::ErrorType error);
    // A page model refused to save because the save would invalidate its signatures.
    void signaturesWouldBreak(QObject* model);

private slots:
    void onUnknownError();
    void onEditRefused(const QString& reason);
    void onFileExistsError(QString filePath, QUrl url, int idx);
    void onAppendError(QString filePath);
    void onUnsupportedFormatError(QString filePath, QString description);
    void onFileChangedOnDiskError();
    void onSourceRewrittenError();
    void onDiskFullError();
    void onSignaturesWouldBreak();
};

}  // namespace Kestrix::PDF
