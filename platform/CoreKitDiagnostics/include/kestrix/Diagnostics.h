#pragma once

namespace Kestrix::Core::StackDebugInfo {

// Marks a scope (file and function) for the lifetime of the object; glog's failure handler
// already prints full stacks, so the marker only has to exist.
class Descr {
public:
    Descr(const char* file, const char* function) : m_file(file), m_function(function) {}
    Descr(const Descr&) = delete;
    Descr& operator=(const Descr&) = delete;

    const char* File() const { return m_file; }
    const char* Function() const { return m_function; }

private:
    const char* m_file;
    const char* m_function;
};

}  // namespace Kestrix::Core::StackDebugInfo

namespace Kestrix::Logging {

// Highest log severity that is buffered rather than written at once; -1 buffers nothing.
void SetLogBufLevel(int level);

}  // namespace Kestrix::Logging
