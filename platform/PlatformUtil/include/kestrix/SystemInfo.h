#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace Kestrix::Util {

// Facts about the machine for usage statistics.
std::string OSName();
std::string OSEdition();
QString OSVersion();
std::string OSBits();
QString ProcessorName();
std::uint64_t MemoryPhysicalMb();
// Physical memory plus swap: what the system can commit.
std::uint64_t MemoryVirtualMb();
// Size of the primary screen in device-independent pixels; 0 without a screen.
double MainMonitorWidth();
double MainMonitorHeight();

}  // namespace Kestrix::Util
