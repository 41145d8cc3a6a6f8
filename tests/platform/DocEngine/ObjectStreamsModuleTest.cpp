#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "PdfFixtures.h"
#include "docengine/EngineError.h"
#include "docengine/PdfDocument.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF::Pdfium::Test {
namespace {

std::string Contents(const std::string& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// Saves `path` with a page gone; exits 0 only when the save fails as a write error and leaves
// the file as it was.
[[noreturn]] void SaveAndExpectAWriteError(const std::string& path) {
    const std::string before = Contents(path);
    PdfDocument document{ioPath(path), ""};
    document.DeletePage(0);
    try {
        document.Save(ioPath(path), 0);
        std::cerr << "saved without the packer";
    } catch (const Kestrix::Exception& error) {
        std::cerr << error.what();
        if (GetErrorCode(error) == ErrorCode::Write && Contents(path) == before) std::_Exit(0);
    }
    std::_Exit(1);
}

using ObjectStreamsModuleTest = EngineTest;

// The engine loads its object stream packer from its own folder. Here the test runs again with
// the engine's library taken from a folder that has no packer: the save must fail saying so,
// never quietly write the file without its object streams.
TEST_F(ObjectStreamsModuleTest, ASaveThatCannotLoadThePackerFailsAndKeepsTheFile) {
    const std::string packed = Path("packed.pdf");
    ASSERT_EQ(RunTool("qpdf", {"--object-streams=generate", WritePdf("plain.pdf", NumberedPages(2)),
                               packed})
                  .exitCode,
              0);
    const std::string lonely = Path("engine");
    ASSERT_EQ(mkdir(lonely.c_str(), 0700), 0);
    ASSERT_EQ(symlink(FOLVEX_ENGINE_LIBRARY, (lonely + "/libDocEngine.so").c_str()), 0);

    const char* searched = std::getenv("LD_LIBRARY_PATH");
    const std::string kept = searched ? searched : "";
    setenv("LD_LIBRARY_PATH", lonely.c_str(), 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new process, which loads the libraries
    EXPECT_EXIT(SaveAndExpectAWriteError(packed), testing::ExitedWithCode(0),
                "object streams.*cannot be loaded");
    searched ? setenv("LD_LIBRARY_PATH", kept.c_str(), 1) : unsetenv("LD_LIBRARY_PATH");
}

}  // namespace
}  // namespace Kestrix::PDF::Pdfium::Test
