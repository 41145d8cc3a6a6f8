#pragma once

namespace Kestrix::PDF::Pdfium {

// Edits of a heavy page copy its content, megabytes at a time, several times over. The heap
// keeps what they free between allocations that stay, where later copies of other sizes do not
// fit, so the process would grow with every edit. Once the heap holds some tens of megabytes
// more free memory than when it last handed memory back, the free pages go back to the system.
void HandBackFreedMemory();

}  // namespace Kestrix::PDF::Pdfium
