#pragma once

#include <string>

// The benchmarks' work done directly with MuPDF, with one context for the whole run.
namespace Folvex::Bench::MuPdf {

// Opens the document and counts its pages.
void Open(const std::string& path);
void OpenAndRenderFirstPage(const std::string& path, float dpi);
void RenderEveryPage(const std::string& path, float dpi);
// Extracts each page's text and searches it; returns the number of hits.
int SearchEveryPage(const std::string& path, const char* word);

}  // namespace Folvex::Bench::MuPdf
