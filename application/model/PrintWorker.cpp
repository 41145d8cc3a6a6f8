/*
 * Takes a print request from the printer check through the dialog to the finished job, and turns
 * the outcome into a return value or a signal. The dialog, the job and the log lines all use the
 * one printer held in m_printer, so what the dialog sets is what PrintChosenPages reads. A missing
 * printer or a job that did not start emits PrintError; a cancelled dialog or an empty range just
 * gives an empty result.
 */
#include "model/PrintWorker.h"

#include <glog/logging.h>
#include <kestrix/PlatformUtil.h>

#include <QPrintDialog>

#include "model/PrintLayout.h"
#include "model/PrintLogText.h"

namespace Kestrix::PDF {

using namespace Printing;

PrintWorker::PrintWorker() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

PrintWorker::~PrintWorker() = default;

bool PrintWorker::runDialog(int pageCount) {
    // Over the main window, which mirrors the visible window's place.
    QPrintDialog dialog(m_printer.get(), Util::SpontaneousDialog::GetMainWindow());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, pageCount);
    // The printer outlives the job and may still hold page numbers from an earlier one, so they
    // are set to the whole document before the dialog opens.
    dialog.setFromTo(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

PrintWorker::PrintResult PrintWorker::Print(const GetPagesCallback& pages, int pageCount,
                                            const QString& documentName) {
    QPrinter& printer = *m_printer;
    LOG(INFO) << __PRETTY_FUNCTION__ << ": Printer name: " << printer.printerName().toStdString()
              << "; format: " << OutputFormatText(printer.outputFormat());
    // Without a system printer the printer falls back to writing PDF files.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Printer is not valid or unavailable";
        emit PrintError();
        return std::nullopt;
    }
    // The order matters: with no pages or no callback the dialog is not shown at all.
    if (pageCount < 1 || !pages || !runDialog(pageCount)) return std::nullopt;

    LOG(INFO) << __PRETTY_FUNCTION__
              << ": After dialog. Printer name: " << printer.printerName().toStdString()
              << "; format: " << OutputFormatText(printer.outputFormat())
              << "; print range: " << PrintRangeText(printer.printRange())
              << "; printer resolution: " << printer.resolution()
              << "; page rect: " << RectText(PrintableRect(printer))
              << "; Low res mode: " << (m_lowResolution ? 1 : 0);

    switch (PrintChosenPages(printer, pages, pageCount, documentName, m_lowResolution)) {
        case JobOutcome::Printed:
            // Hand-typed pages leave the printer's own range at all pages, so the options are
            // consulted as well.
            return ReportedRange(printer.printRange(), CupsOptions(printer));
        case JobOutcome::NotStarted:
            emit PrintError();
            return std::nullopt;
        case JobOutcome::NothingToPrint:
            break;
    }
    return std::nullopt;
}

}  // namespace Kestrix::PDF
