#include "documenthub/FreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ on the C library that has malloc_trim

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Kestrix::PDF {

void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace Kestrix::PDF
