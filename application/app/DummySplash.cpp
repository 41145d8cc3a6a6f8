/*
 * Both factory overloads hand back a new splash object whose methods do nothing, ignoring the four
 * integers.
 */
#include "DummySplash.h"

namespace Kestrix::App {

std::shared_ptr<ISplash> CreateSplash() {
    return std::make_shared<DummySplash>();
}

std::shared_ptr<ISplash> CreateSplash(std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    return std::make_shared<DummySplash>();
}

}  // namespace Kestrix::App
