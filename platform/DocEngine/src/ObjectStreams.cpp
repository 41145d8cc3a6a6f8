#include "ObjectStreams.h"

#include <dlfcn.h>
#include <glog/logging.h>

#include "EngineContext.h"
#include "ObjectStreamPacker.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// The packer lies beside this library, in the build tree as where it is installed.
std::string PackerPath() {
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&PackObjectStreams), &self) || !self.dli_fname)
        return FOLVEX_PACKER_FILE;
    const std::string library = self.dli_fname;
    const std::size_t slash = library.rfind('/');
    return (slash == std::string::npos ? std::string() : library.substr(0, slash + 1)) +
           FOLVEX_PACKER_FILE;
}

FolvexPackObjectStreams LoadPacker() {
    const std::string path = PackerPath();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = module ? dlsym(module, "folvex_pack_object_streams") : nullptr;
    if (!entry) {
        const char* why = dlerror();
        ThrowEngineError(
            "Cannot write the document with its object streams: the part that packs "
            "them cannot be loaded (" +
                std::string(why ? why : path) + ")",
            ErrorCode::Write);
    }
    VLOG(10) << "Object stream packer loaded from " << path;
    return reinterpret_cast<FolvexPackObjectStreams>(entry);  // stays loaded, as qpdf expects
}

int WriteInto(void* file, const unsigned char* data, std::size_t size) {
    return static_cast<TemporaryFile*>(file)->Write(data, size) ? 1 : 0;
}

}  // namespace

bool PackObjectStreams(const std::string& source, TemporaryFile& target,
                       const std::string& password) {
    // Loaded once; a failed load throws and is tried again on the next save.
    static const FolvexPackObjectStreams pack = LoadPacker();
    char error[512] = "";
    if (pack(source.c_str(), password.c_str(), &WriteInto, &target, error, sizeof error))
        return true;
    LOG(WARNING) << "The objects of " << target.path() << " stay unpacked: " << error;
    return false;
}

}  // namespace Kestrix::PDF::Pdfium
