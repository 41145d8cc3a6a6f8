#pragma once

#include <QObject>
#include <QPrinter>
#include <memory>
#include <optional>

#include "model/PrintJob.h"

namespace Kestrix::PDF {

// Prints one document: owns its printer, so that the user's choices in the print dialog (printer,
// paper, range) stay from one job to the next. GUI thread only; a job runs inside Print.
class PrintWorker : public QObject {
    Q_OBJECT
public:
    using GetPagesCallback = Printing::GetPagesCallback;
    // Empty when nothing was printed, else the range chosen in the dialog.
    using PrintResult = std::optional<QPrinter::PrintRange>;

    PrintWorker();
    ~PrintWorker() override;

    // Documents that allow only low-resolution printing are printed at 150 dpi, enlarged.
    void SetLowResolutionMode(bool lowResolution) { m_lowResolution = lowResolution; }

    // Runs the print dialog and prints the chosen pages.
    PrintResult Print(const GetPagesCallback& pages, int pageCount, const QString& documentName);

signals:
    // No printer to print on, or the printer did not take the job.
    void PrintError();

private:
    bool runDialog(int pageCount);

    std::unique_ptr<QPrinter> m_printer;
    bool m_lowResolution = false;
};

}  // namespace Kestrix::PDF
