#pragma once

#include <chrono>

namespace Kestrix::Time {

// The program's clock type: the system clock, so its time points can be shown as dates.
struct IClock {
    using rep = std::chrono::system_clock::rep;
    using period = std::chrono::system_clock::period;
    using duration = std::chrono::system_clock::duration;
    using time_point = std::chrono::time_point<IClock>;
    static constexpr bool is_steady = false;
    static time_point now() noexcept {
        return time_point(std::chrono::system_clock::now().time_since_epoch());
    }
};

}  // namespace Kestrix::Time
