#pragma once

#include <cstddef>

// The entry point of the module that packs objects into object streams. The module holds the
// only link to qpdf, whose libraries (and the TLS stack they bring, set up as it loads) cost
// memory and start-up time that a session without a save never needs; the engine loads it on
// the first save that packs (ObjectStreams.cpp). Plain C across the boundary, so that no
// exception and no standard library object passes between the two.
extern "C" {

// Takes `size` bytes of output; returns 0 when they could not be written.
typedef int (*FolvexPackerWrite)(void* sink, const unsigned char* data, std::size_t size);

// Writes the PDF file `source` again through `write` with its small objects packed into
// compressed object streams, keeping its encryption; `password` (may be empty) opens it.
// Returns 1 on success; else 0, with why in `error` (cut to `errorSize` bytes, NUL included).
int folvex_pack_object_streams(const char* source, const char* password, FolvexPackerWrite write,
                               void* sink, char* error, std::size_t errorSize);

typedef decltype(&folvex_pack_object_streams) FolvexPackObjectStreams;
}
