/*
 * Checks how the parameter types turn interface text into the fixed texts sent with events.
 * Parsing happens in the constructors: accepted text is read back through the getters, and
 * rejected text throws std::invalid_argument, whose message errorOf makes comparable.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "statistics/EventParams.h"

using namespace Kestrix::PDF::Statistics;

namespace {
// Runs `make` and gives the exception's text, or "" when it built.
template <typename Make>
std::string errorOf(Make make) {
    // Only std::invalid_argument is caught; an exception of another type escapes and fails the
    // test.
    try {
        make();
        return {};
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
}
}  // namespace

TEST(PrintParams, ParsesRangesInAnyCase) {
    EXPECT_EQ(PrintParams("ALL").GetRange(), "ALL");
    EXPECT_EQ(PrintParams("All").GetRange(), "ALL");
    EXPECT_EQ(PrintParams("pages").GetRange(), "PAGES");
    // The whole text has to match apart from case: a shortened word, a trailing space and an empty
    // text are all rejected, with no trimming and no default.
    for (const char* text : {"page", "pages ", ""})
        EXPECT_EQ(errorOf([text] { PrintParams{text}; }), "invalid rangeValue argument") << text;
}

TEST(CopyParams, ParsesSourcesInAnyCase) {
    EXPECT_EQ(CopyParams("contextmenu").GetSource(), "C_MENU");
    EXPECT_EQ(CopyParams("HOTKEY").GetSource(), "HOTKEY");
    EXPECT_EQ(errorOf([] { CopyParams{""}; }), "invalid sourceValue argument");
}

// Commas, spaces and tabs all separate tokens, and leading separators and repeated tokens do no
// harm. "jpeg" and "JPG" set the same flag, so ",browse" with ",jpeg,JPG" gives NYNNYN.
TEST(MergeDocsParams, ParsesTokenListsIntoFlags) {
    struct Row {
        const char* methods;
        const char* formats;
        std::string expected;  // drag browse pdf png jpg bmp, as Y/N
    };
    const Row rows[] = {
        {"", "", "NNNNNN"},
        {",drag,drag", "", "YNNNNN"},
        {"drag, browse", "\tPNG", "YYNYNN"},
        {",browse", ",jpeg,JPG", "NYNNYN"},
        {"Drag", "pdf bmp", "YNYNNY"},
    };
    for (const Row& row : rows) {
        const MergeDocsParams params(row.methods, row.formats, false);
        // Joins six getters into one text so that a row is compared at once. Anything other than
        // "YES" counts as N.
        std::string flags;
        for (const std::string& flag :
             {params.GetAddingMethodDrag(), params.GetAddingMethodBrowse(), params.GetFormatPdf(),
              params.GetFormatPng(), params.GetFormatJpg(), params.GetFormatBmp()})
            flags += flag == "YES" ? 'Y' : 'N';
        EXPECT_EQ(flags, row.expected) << row.methods << " | " << row.formats;
        EXPECT_EQ(params.GetShuffle(), "NO");
    }
    EXPECT_EQ(MergeDocsParams("", "", true).GetShuffle(), "YES");
}

TEST(MergeDocsParams, UnknownTokensAreRejectedMethodsFirst) {
    // Both lists are bad here, and the message names the method, which shows that methods are
    // parsed first.
    EXPECT_EQ(errorOf([] { MergeDocsParams(",drop", ",tiff", false); }),
              "invalid addingMethod argument");
    EXPECT_EQ(errorOf([] { MergeDocsParams(",drag", ",pdf,tiff", false); }),
              "invalid format argument");
}
