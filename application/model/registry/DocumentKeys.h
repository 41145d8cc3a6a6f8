#pragma once

#include <QString>
#include <string>

namespace Kestrix::PDF {

// The product's folder under the user's documents, ending in "/"; not created here.
QString DefaultDocumentsFolderPath();

// The key of an image opened as a one-page document: its name with the extension "pdf", in the
// default documents folder ("scan.jpg" -> "<Documents>/Kestrix Folvex/scan.pdf").
std::string ImageDocumentKey(const QString& imageLocalPath);

// Whether two keys name the same file: equal text, or the same existing file reached by
// another spelling (a symbolic link, "." or "..").
bool SameDocumentKey(const std::string& left, const std::string& right);

// The root-context property under which a document's page model is published.
QString PublishedModelName(const std::string& key);

}  // namespace Kestrix::PDF
