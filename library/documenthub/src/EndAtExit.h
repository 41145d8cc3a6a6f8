#pragma once

#include <functional>

namespace Kestrix::PDF {

// Runs `end` when the process ends normally (std::exit or a return from main), before the
// static destructors and the leak checks that run then; ends registered later run first. A hub
// whose worker did not stop in time hands it over here, to wait for it once more and free what
// it holds.
void EndAtExit(std::function<void()> end);

}  // namespace Kestrix::PDF
