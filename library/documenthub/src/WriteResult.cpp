/*
 * Waits for a write's answer and turns an exception into a logged error and false, so callers
 * check one bool.
 */
#include "documenthub/WriteResult.h"

#include <glog/logging.h>

#include <exception>

namespace Kestrix::PDF {

bool Written(BridgeFuture<bool> result, const char* operation) {
    try {
        return result.get();
    } catch (const std::exception& error) {
        LOG(ERROR) << operation << " failed: " << error.what();
        return false;
    }
}

}  // namespace Kestrix::PDF
