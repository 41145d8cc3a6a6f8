#pragma once

#include <string>

namespace Folvex::Bench {

// Opens `path` once through the hub and prints how long that took and the room the open
// document's private copies take, in the document's folder and in the cache folder, while it is
// open. Where the engine reads from (a copy or the file itself) follows the environment, as for
// the benchmarks.
void ReportOpenSpace(const std::string& path);

}  // namespace Folvex::Bench
