#pragma once

#include <glog/logging.h>

// Trace lines of the cloud client start with the function's signature.
#define CLOUD_TRACE VLOG(30) << __PRETTY_FUNCTION__ << ": "
