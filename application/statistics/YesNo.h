#pragma once

namespace Kestrix::PDF::Statistics {

// Usage-event flags are always sent as these two words.
inline const char* YesNo(bool flag) {
    return flag ? "YES" : "NO";
}

}  // namespace Kestrix::PDF::Statistics
