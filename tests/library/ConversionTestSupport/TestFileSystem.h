#pragma once

#include "diskaccess/FSOnIOTypes.h"

namespace Kestrix::PDF::Testing {

// The real file system, with the temporary folder a test chooses.
class TestFileSystem : public FSOnIOTypes {
public:
    explicit TestFileSystem(ioPath temp) : m_temp(std::move(temp)) {}
    ioPath TempDirectory() override { return m_temp; }

private:
    ioPath m_temp;
};

}  // namespace Kestrix::PDF::Testing
