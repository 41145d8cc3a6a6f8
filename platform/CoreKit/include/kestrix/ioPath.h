#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrix {

// A file-system path held as UTF-8 text, with the few file operations the program needs.
// Operations that touch the disk never throw: they report failure by their result.
class ioPath {
public:
    ioPath() = default;
    ioPath(std::string utf8) : m_path(std::move(utf8)) {}
    ioPath(const char* utf8) : m_path(utf8 ? utf8 : "") {}

    // Builds a path from another string type; specialised where that type is known (e.g. QString).
    template <class T>
    static ioPath innerFrom(const T& text);

    const std::string& string() const { return m_path; }
    const char* c_str() const { return m_path.c_str(); }
    bool empty() const { return m_path.empty(); }

    ioPath parent() const;
    std::string filename() const;   // "a.tar.gz" for "/x/a.tar.gz"
    std::string stem() const;       // "a.tar" for "/x/a.tar.gz"
    std::string extension() const;  // ".gz" for "/x/a.tar.gz", empty when none
    ioPath withExtension(const std::string& extension) const;

    // Joins with exactly one separator between the parts.
    ioPath operator/(const std::string& child) const;

    bool exists() const;
    bool isDirectory() const;
    bool isRegularFile() const;
    std::uintmax_t fileSize() const;  // 0 when unknown
    bool remove() const;              // a file or an empty folder
    bool removeAll() const;           // a folder and everything in it
    bool createDirectory() const;     // in an existing parent
    bool createDirectories() const;
    bool rename(const ioPath& to) const;  // falls back to copy and remove across volumes
    bool copyTo(const ioPath& to, bool overwrite = false) const;
    std::vector<ioPath> list() const;  // direct children, sorted

    static ioPath tempDirectory();
    static ioPath currentDirectory();

    bool operator==(const ioPath& other) const { return m_path == other.m_path; }
    bool operator!=(const ioPath& other) const { return m_path != other.m_path; }
    bool operator<(const ioPath& other) const { return m_path < other.m_path; }

private:
    std::string m_path;
};

}  // namespace Kestrix
