#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>

namespace Kestrix::PDF {

// An RGB32 image of `size` (at most 2^28 pixels) with unset pixels, or a null image when memory
// runs out. Its memory is recycled once every copy of the image is gone: fresh memory for every
// page cost a page fault each 4 KiB, which made rendering a document markedly slower.
QImage AllocateRecycledImage(const QSize& size);
// Frees the memory kept for recycling; images still in use give theirs back when they go.
void ReleaseRecycledImageMemory();
// Bytes kept for recycling now.
std::size_t RecycledImageBytes();

}  // namespace Kestrix::PDF
