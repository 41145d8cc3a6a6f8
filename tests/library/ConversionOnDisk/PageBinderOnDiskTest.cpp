/*
 * Merges real files through PageBinder and checks the result with outside tools. SetUp writes two
 * PDFs and a picture, and the task adds a path that does not exist. The tests differ in the
 * target: an empty one yields a new file, while naming the first source writes into that source.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "Fixtures.h"
#include "Tools.h"
#include "diskaccess/FSOnIOTypes.h"
#include "nameforge/UniqueFileNameGenerator.h"
#include "pagebinder/PageBinder.h"

using namespace Kestrix::PDF;
using Kestrix::ioPath;
using Service::IMergeWorker;

namespace {

class PageBinderOnDisk : public ::testing::Test, public Folvex::Test::OnDiskFixture {
protected:
    void SetUp() override {
        MakePdf("a.pdf", {{612, 792}, {500, 700}});
        MakePicture("b.png", {300, 200});
        MakeProtectedPdf("c.pdf", {{400, 500}, {410, 510}, {420, 520}}, "pw");
    }

    IMergeWorker::Task Task(ioPath target) const {
        return {target,
                {{P("a.pdf"), ""}, {P("b.png"), ""}, {P("c.pdf"), "pw"}, {P("missing.pdf"), ""}}};
    }
    ioPath P(const QString& name) const { return ioPath(path(name).toStdString()); }

    Service::PageBinder binder{std::make_shared<FSOnIOTypes>(), hub,
                               std::make_shared<UniqueFileNameGenerator>()};
    // One entry per page in source order: two from a.pdf, one for the picture at a point per
    // pixel, three from c.pdf. The missing file adds none.
    const std::vector<QSizeF> merged{{612, 792}, {500, 700}, {300, 200},
                                     {400, 500}, {410, 510}, {420, 520}};
};

}  // namespace

TEST_F(PageBinderOnDisk, MergesPdfsPicturesAndProtectedPdfsIntoANewDocument) {
    const IMergeWorker::Result result = binder.MegrgeDocs(Task(ioPath()));
    ASSERT_FALSE(result.output.empty());
    EXPECT_EQ(result.output.parent(), FSOnIOTypes().TempDirectory());
    EXPECT_EQ(result.notMerged, std::list<ioPath>{P("missing.pdf")});
    EXPECT_EQ(PageSizes(QString::fromStdString(result.output.string())), merged);
    EXPECT_TRUE(Folvex::Test::QpdfAccepts(result.output.string()));
    // This file lies outside the fixture's own folder, so the fixture's cleanup would leave it
    // behind.
    result.output.remove();
}

TEST_F(PageBinderOnDisk, MergesIntoTheFirstDocument) {
    // a.pdf is both the target and the first source, yet its two pages must appear once: six
    // pages, not eight.
    const IMergeWorker::Result result = binder.MegrgeDocs(Task(P("a.pdf")));
    EXPECT_EQ(result.output, P("a.pdf"));
    EXPECT_EQ(result.notMerged, std::list<ioPath>{P("missing.pdf")});
    EXPECT_EQ(PageSizes(path("a.pdf")), merged);
    EXPECT_TRUE(Folvex::Test::QpdfAccepts(result.output.string()));
}
