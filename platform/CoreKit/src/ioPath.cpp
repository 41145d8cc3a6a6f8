/*
 * Turns the stored text into a boost::filesystem path for each operation and turns path results
 * back into text. Disk calls pass an error_code, so a failure comes back as false, zero, a
 * shortened list or a fallback path instead of a filesystem_error.
 */
#include "kestrix/ioPath.h"

#include <algorithm>
#include <boost/filesystem.hpp>

namespace Kestrix {
namespace fs = boost::filesystem;

namespace {
fs::path native(const std::string& utf8) { return fs::path(utf8); }
}  // namespace

ioPath ioPath::parent() const { return ioPath(native(m_path).parent_path().string()); }
std::string ioPath::filename() const { return native(m_path).filename().string(); }
std::string ioPath::stem() const { return native(m_path).stem().string(); }

std::string ioPath::extension() const {
    const std::string name = filename();
    const auto dot = name.rfind('.');
    // A dot in first place starts a hidden file's name: ".profile" has no extension, while "a."
    // yields ".".
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot);
}

ioPath ioPath::withExtension(const std::string& extension) const {
    fs::path p = native(m_path);
    p.replace_extension(extension);
    return ioPath(p.string());
}

ioPath ioPath::operator/(const std::string& child) const {
    if (m_path.empty()) return ioPath(child);
    std::string joined = m_path;
    while (joined.size() > 1 && joined.back() == '/') joined.pop_back();
    std::string rest = child;
    // For an empty or all-slash child the search gives npos, which min caps at the size so
    // everything is erased. "/a/" with "//b" gives "/a/b"; "/a" with "" gives "/a/".
    rest.erase(0, std::min(rest.find_first_not_of('/'), rest.size()));
    if (joined != "/") joined += '/';
    return ioPath(joined + rest);
}

bool ioPath::exists() const {
    boost::system::error_code ec;
    return !m_path.empty() && fs::exists(native(m_path), ec);
}

bool ioPath::isDirectory() const {
    boost::system::error_code ec;
    return fs::is_directory(native(m_path), ec);
}

bool ioPath::isRegularFile() const {
    boost::system::error_code ec;
    return fs::is_regular_file(native(m_path), ec);
}

std::uintmax_t ioPath::fileSize() const {
    boost::system::error_code ec;
    const auto size = fs::file_size(native(m_path), ec);
    // On error file_size returns the largest uintmax_t, which must not pass for a size; an empty
    // file gives 0 too.
    return ec ? 0 : size;
}

bool ioPath::remove() const {
    boost::system::error_code ec;
    // False also when nothing was there to remove, whereas removeAll counts a missing path as
    // success.
    return fs::remove(native(m_path), ec) && !ec;
}

bool ioPath::removeAll() const {
    boost::system::error_code ec;
    fs::remove_all(native(m_path), ec);
    return !ec;
}

bool ioPath::createDirectory() const {
    boost::system::error_code ec;
    // An existing folder gives false here but true from createDirectories.
    return fs::create_directory(native(m_path), ec) && !ec;
}

bool ioPath::createDirectories() const {
    boost::system::error_code ec;
    fs::create_directories(native(m_path), ec);
    return !ec && isDirectory();
}

bool ioPath::rename(const ioPath& to) const {
    boost::system::error_code ec;
    // Replaces an existing target file, as the fallback does by passing overwrite as true. Any
    // error leads to that fallback, not just a volume boundary.
    fs::rename(native(m_path), native(to.m_path), ec);
    if (!ec) return true;
    // Another volume: copy, then remove the source only when the copy is complete.
    if (!copyTo(to, true)) return false;
    if (!remove()) {
        to.remove();
        return false;
    }
    return true;
}

bool ioPath::copyTo(const ioPath& to, bool overwrite) const {
    boost::system::error_code ec;
    const auto option =
        overwrite ? fs::copy_option::overwrite_if_exists : fs::copy_option::fail_if_exists;
    fs::copy_file(native(m_path), native(to.m_path), option, ec);
    return !ec;
}

std::vector<ioPath> ioPath::list() const {
    std::vector<ioPath> children;
    boost::system::error_code ec;
    // An error while stepping ends the loop, and the children found so far are still returned.
    for (fs::directory_iterator it(native(m_path), ec), end; !ec && it != end; it.increment(ec))
        children.emplace_back(it->path().string());
    // Directory order is unspecified; sorting compares the path text, so "10" comes before "2".
    std::sort(children.begin(), children.end());
    return children;
}

ioPath ioPath::tempDirectory() {
    boost::system::error_code ec;
    const auto dir = fs::temp_directory_path(ec);
    return ioPath(ec ? std::string("/tmp") : dir.string());
}

ioPath ioPath::currentDirectory() {
    boost::system::error_code ec;
    // The path is empty when the current folder cannot be determined.
    return ioPath(fs::current_path(ec).string());
}

}  // namespace Kestrix
