#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

// Small documents made by the tests themselves.
namespace RegistryFixtures {

// A PDF with `pages` pages of the given size in points.
void WritePdf(const QString& path, int pages = 1, QSizeF pagePoints = {595, 842});
// A PDF whose pages tell themselves apart by width: page k is (firstWidth + k) x 300 points.
void WritePagesOfWidths(const QString& path, int firstWidth, int pages);
// One empty page with the given box, written by hand so that fractional sizes stay exact.
void WriteOnePagePdf(const QString& path, const QString& mediaBox);
// A copy of a PDF that opens only with `password` (AES-256, through qpdf).
void WriteEncryptedPdf(const QString& path, const QString& password);
void ProtectPdf(const QString& plain, const QString& path, const QString& password);
// Three 200 x 300 point pages the way manuals are made: page 1 has links to page 3 (explicit and
// by the name "p3") and to page 2 (by the name "p2", through a GoTo action); the outline holds
// "First" (to "p2") and "Second" (to page 3) with its child "Inner" (to "p3").
void WriteManualPdf(const QString& path);
void WritePicture(const QString& path);
// The width in points of each page of a PDF file on disk, as mutool reads it.
QList<int> FilePageWidths(const QString& path);
// A PDF whose page i is (100 + i) points wide, so that pages can be told apart by their width.
void WriteNumberedPdf(const QString& path, int pages);
// The number of pages of a PDF file on disk, as qpdf reads it; -1 when it cannot.
int PagesInFile(const QString& path);
enum class BrokenKind { NoPageTree, Garbage };
void WriteBrokenPdf(const QString& path, BrokenKind kind);

}  // namespace RegistryFixtures
