/*
 * Tests of merging a list of documents into one PDF: a new one in the temporary folder or, if the
 * task has a target, the first listed document that opens. A fake provider keeps the pages by
 * path, so a test can read back the merged pages, make a save fail or lose imported pages. The
 * result names the output and the documents left out. The provider's open count must return to
 * zero, on failure as well.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FakePDFProvider.h"
#include "TestFileSystem.h"
#include "nameforge/UniqueFileNameGenerator.h"
#include "pagebinder/PageBinder.h"

using namespace Kestrix::PDF;
using Kestrix::ioPath;
using Service::IMergeWorker;
using Service::PageBinder;
using Testing::FakePDFProvider;
using Testing::TestFileSystem;

namespace {

// Page widths tell the documents apart in the merged result.
std::vector<Size> Pages(std::initializer_list<double> widths) {
    std::vector<Size> pages;
    for (double width : widths) pages.push_back({width, 100});
    return pages;
}

std::vector<double> WidthsOf(const FakePDFProvider::File& file) {
    std::vector<double> widths;
    for (const Size& page : file.pages) widths.push_back(page.width);
    return widths;
}

class PageBinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The width stands for the document and the number of pages differs too, so {1, 1, 2, 3,
        // 3, 3} can only be a, b and c complete and in order. Only c.pdf needs a password.
        provider->AddFile(path("a.pdf").string(), Pages({1, 1}));
        provider->AddFile(path("b.png").string(), Pages({2}));
        provider->AddFile(path("c.pdf").string(), Pages({3, 3, 3}), "secret");
    }

    ioPath folder() const { return ioPath(dir.path().toStdString()); }
    ioPath path(const std::string& name) const { return folder() / name; }

    QTemporaryDir dir;
    std::shared_ptr<FakePDFProvider> provider = std::make_shared<FakePDFProvider>();
    // Declared after the folder and the provider because its initialiser uses both.
    PageBinder binder{std::make_shared<TestFileSystem>(folder()), provider,
                      std::make_shared<UniqueFileNameGenerator>()};
};

}  // namespace

TEST_F(PageBinderTest, MergesInListOrder) {
    struct Case {
        const char* name;
        bool intoFirst;
        // File name and password; names that SetUp doesn't add, such as x.pdf, stand for documents
        // that can't be opened.
        std::vector<std::pair<std::string, std::string>> documents;
        std::string output;  // "new" for a new document in the temporary folder, "" for none
        std::vector<double> pages;
        std::vector<std::string> notMerged;
    };
    // Documents skipped in the search for a target are listed after those that fail later. In
    // "into the first that opens", x.pdf fails, b.png becomes the target, y.pdf fails and a.pdf is
    // appended: pages {2, 1, 1}, not merged y.pdf, then x.pdf. If nothing opens, a new document is
    // still made, without pages, while a merge into the first gives no output.
    const std::vector<Case> cases = {
        {"empty list", false, {}, "", {}, {}},
        {"new document",
         false,
         {{"a.pdf", ""}, {"b.png", ""}, {"c.pdf", "secret"}},
         "new",
         {1, 1, 2, 3, 3, 3},
         {}},
        {"none opens into a new one",
         false,
         {{"x.pdf", ""}, {"c.pdf", ""}},
         "new",
         {},
         {"x.pdf", "c.pdf"}},
        {"duplicate", false, {{"b.png", ""}, {"b.png", ""}}, "new", {2, 2}, {}},
        {"into the first that opens",
         true,
         {{"x.pdf", ""}, {"b.png", ""}, {"y.pdf", ""}, {"a.pdf", ""}},
         "b.png",
         {2, 1, 1},
         {"y.pdf", "x.pdf"}},
        {"only the last opens", true, {{"x.pdf", ""}, {"a.pdf", ""}}, "a.pdf", {1, 1}, {"x.pdf"}},
        {"none opens into the first",
         true,
         {{"x.pdf", ""}, {"c.pdf", "wrong"}},
         "",
         {},
         {"x.pdf", "c.pdf"}},
    };
    for (const Case& c : cases) {
        // Merging into a listed document changes it in the provider, so the sources are set up
        // afresh for each case.
        SetUp();
        IMergeWorker::Task task;
        // This path matches no document: that a target is set selects the mode, and the output is
        // still the first document that opens.
        if (c.intoFirst) task.target = path("anything");
        for (const auto& [name, password] : c.documents)
            task.documents.emplace_back(path(name), password);

        const IMergeWorker::Result result = binder.MegrgeDocs(task);

        std::list<ioPath> expectedNotMerged;
        for (const std::string& name : c.notMerged) expectedNotMerged.push_back(path(name));
        EXPECT_EQ(result.notMerged, expectedNotMerged) << c.name;
        if (c.output.empty()) {
            EXPECT_TRUE(result.output.empty()) << c.name;
        } else if (c.output == "new") {
            // The new document's name is generated, so only its folder and suffix can be foretold.
            EXPECT_EQ(result.output.parent(), folder()) << c.name;
            EXPECT_EQ(result.output.extension(), ".pdf") << c.name;
        } else {
            EXPECT_EQ(result.output, path(c.output)) << c.name;
        }
        if (!result.output.empty()) {
            EXPECT_TRUE(result.output.exists()) << c.name;
            EXPECT_EQ(WidthsOf(provider->files.at(result.output.string())), c.pages) << c.name;
        }
        EXPECT_EQ(provider->OpenCount(), 0u) << c.name;
    }
}

TEST_F(PageBinderTest, NewDocumentLiesDirectlyInTheTemporaryFolder) {
    // A folder given with a trailing separator must not produce "//" or a file beside it.
    PageBinder trailing{std::make_shared<TestFileSystem>(ioPath(dir.path().toStdString() + "/")),
                        provider, std::make_shared<UniqueFileNameGenerator>()};
    // An empty path in first place means no target and so asks for a new document.
    const auto result = trailing.MegrgeDocs({ioPath(), {{path("a.pdf"), ""}}});
    EXPECT_EQ(result.output.parent(), folder());
    EXPECT_EQ(result.output.string().find("//"), std::string::npos) << result.output.string();
}

TEST_F(PageBinderTest, LostPagesMeanNotMerged) {
    provider->dropImportedPages = true;
    // a.pdf becomes the target and needs no import, so the loss hits b.png alone. The target
    // remains the output although nothing was added to it.
    const auto result = binder.MegrgeDocs({path("x"), {{path("a.pdf"), ""}, {path("b.png"), ""}}});
    EXPECT_EQ(result.output, path("a.pdf"));
    EXPECT_EQ(result.notMerged, std::list<ioPath>{path("b.png")});
}

TEST_F(PageBinderTest, UnsavableTargetIsStillClosed) {
    provider->unsavable.insert(path("a.pdf").string());
    const auto result = binder.MegrgeDocs({path("x"), {{path("a.pdf"), ""}, {path("b.png"), ""}}});
    EXPECT_TRUE(result.output.empty());
    // A failed save shows as an empty output; the documents are not listed as unmerged on top of
    // that.
    EXPECT_TRUE(result.notMerged.empty());
    EXPECT_EQ(provider->OpenCount(), 0u);

    // A new document that cannot be made ends the merge with nothing.
    for (const ioPath& temp : {path("missing-folder"), ioPath()}) {
        PageBinder nowhere{std::make_shared<TestFileSystem>(temp), provider,
                           std::make_shared<UniqueFileNameGenerator>()};
        // Both a temporary folder that doesn't exist and an empty path must lead to an empty
        // result, not to an exception.
        const auto none = nowhere.MegrgeDocs({ioPath(), {{path("a.pdf"), ""}}});
        EXPECT_TRUE(none.output.empty()) << temp.string();
        EXPECT_TRUE(none.notMerged.empty());
        EXPECT_EQ(provider->OpenCount(), 0u);
    }
}

TEST(PageBinder, RefusesNullServices) {
    auto fs = std::make_shared<FSOnIOTypes>();
    auto provider = std::make_shared<FakePDFProvider>();
    auto names = std::make_shared<UniqueFileNameGenerator>();
    EXPECT_THROW(PageBinder(nullptr, provider, names), std::logic_error);
    EXPECT_THROW(PageBinder(fs, nullptr, names), std::logic_error);
    EXPECT_THROW(PageBinder(fs, provider, nullptr), std::logic_error);
    // The same three services are accepted together, which shows that the exceptions above come
    // from the null argument.
    EXPECT_NO_THROW(PageBinder(fs, provider, names));
}
