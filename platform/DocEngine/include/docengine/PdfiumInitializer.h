#pragma once

namespace Kestrix::PDF::Pdfium {

// Starts and stops the engine for the calling thread. Each thread that uses the engine calls
// InitLibrary before its first engine call and Uninitialize after its last; documents made on
// a thread belong to that thread. Engine messages go to the program's log, never to stderr,
// and document scripts never run.
class PdfiumInitializer {
public:
    static PdfiumInitializer& Instance();

    void InitLibrary();
    void Uninitialize();
    bool IsInitialized() const;
    // Drops what the engine of the calling thread keeps for reuse (drawn glyphs with the fonts
    // they hold, decoded images and fonts); it is made again when a page needs it.
    void ReleaseCaches();

private:
    PdfiumInitializer() = default;
};

}  // namespace Kestrix::PDF::Pdfium
