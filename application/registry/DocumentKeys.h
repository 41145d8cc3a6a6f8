#pragma once

#include <QString>
#include <functional>
#include <string>

namespace Kestrix::PDF {

// The product's folder under the user's documents, ending in "/"; not created here.
QString DefaultDocumentsFolderPath();

// The key of an image opened as a one-page document: its name with the extension "pdf", in the
// default documents folder ("scan.jpg" -> "<Documents>/Kestrix Folvex/scan.pdf"). While `taken`
// says a key belongs to another document, " 2", " 3"... are added to the name.
std::string ImageDocumentKey(const QString& imageLocalPath,
                             const std::function<bool(const std::string&)>& taken = nullptr);

// Whether two keys name the same file: equal text, or the same existing file reached by
// another spelling (a symbolic link, "." or "..").
bool SameDocumentKey(const std::string& left, const std::string& right);

// The root-context property under which a document's page model is published.
QString PublishedModelName(const std::string& key);

}  // namespace Kestrix::PDF
