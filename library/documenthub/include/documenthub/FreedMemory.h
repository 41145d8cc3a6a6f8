#pragma once

namespace Kestrix::PDF {

// Hands the memory the allocator holds free back to the system. The C library keeps freed
// memory for reuse and returns little of it by itself, so what a closed document held would
// otherwise stay with the program. Costs a walk over the heap: call it after large releases.
void ReturnFreedMemory();

}  // namespace Kestrix::PDF
