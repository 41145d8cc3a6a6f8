/*
 * Builds the format table from two fixed lists: pdf maps to several targets, and each other source
 * maps to pdf alone.
 */
#include "kestrix/remote/CloudFormats.h"

namespace Kestrix::PDF::Converter {

namespace {

const QString kPdf = QStringLiteral("pdf");

QStringList PdfTargets() {
    return {"doc", "docx", "html", "txt", "epub", "djvu", "djv"};
}

QStringList PdfSources() {
    return {"doc", "docx", "ppt", "pptx", "xls", "xlsx", "html", "txt", "epub", "djvu", "djv"};
}

}  // namespace

std::map<QString, QStringList> CloudSupportedFormats() {
    std::map<QString, QStringList> formats{{kPdf, PdfTargets()}};
    for (QString const& source : PdfSources()) {
        formats.emplace(source, QStringList{kPdf});
    }
    return formats;
}

// The match is case-sensitive: "docx" passes, "DOCX" does not. "pptx" is refused too, being a
// source only.
bool IsKnownResultExtension(QString const& ext) {
    return ext == kPdf || PdfTargets().contains(ext);
}

}  // namespace Kestrix::PDF::Converter
