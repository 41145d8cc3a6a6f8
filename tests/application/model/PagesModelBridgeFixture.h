#pragma once

#include <DocumentStateSettings.h>
#include <documenthub/DocumentHub.h>

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "PagesModelFixture.h"
#include "PdfFixture.h"
#include "WorkerAnswers.h"
#include "model/DocumentView.h"
#include "model/PageOperations.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF::Testing {

// Page sizes in points; each page's size tells it apart.
const std::vector<QSizeF> kPageSizes{{595, 842}, {612, 792}, {842, 595}};

inline void writeDocument(const QString& path, const std::vector<QSizeF>& sizes = kPageSizes) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(sizes[0], QPageSize::Point));
    QPainter painter(&writer);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(sizes[i], QPageSize::Point));
            writer.newPage();
        }
        painter.fillRect(QRectF(0, 0, 100, 100), Qt::blue);
    }
}

// A file of `pages` Letter pages whose page tree claims `claimedCount` pages.
inline void writeClaimingDocument(const QString& path, int pages, long long claimedCount) {
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        kids += std::to_string(objects.size() + 1) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    }
    objects[1] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(claimedCount) + " >>";
    Folvex::Test::WriteFile(path.toStdString(), Folvex::Test::PdfFile(objects));
}

// A page tree of `levels` nodes each listing the next one twice: one page, reached through
// 2^levels paths, and counted that often.
inline void writeSharedTreeDocument(const QString& path, int levels) {
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    for (int level = 0; level < levels; ++level) {
        const std::string next = std::to_string(objects.size() + 2) + " 0 R";
        objects.push_back("<< /Type /Pages /Kids [" + next + " " + next + "] /Count " +
                          std::to_string(1LL << (levels - level)) + " >>");
    }
    objects.push_back("<< /Type /Page /MediaBox [0 0 612 792] >>");
    Folvex::Test::WriteFile(path.toStdString(), Folvex::Test::PdfFile(objects));
}

// A page model over the real bridge and a document written by the test.
class PagesModelBridge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("three-pages.pdf");
        writeDocument(path);
        documentId = open(path);
        ASSERT_GE(documentId, 0);
    }

    std::int64_t open(const QString& file) {
        return hub->OpenDocument(ioPath(file.toStdString()), "").get().documentId;
    }

    // The model once the worker has read every page's information.
    std::unique_ptr<PagesModel> makeModel(std::int64_t id) {
        auto model = std::make_unique<PagesModel>(162, 116, id, hub, settings, nullptr);
        model->View().SetDotsPerInchMultiplier(4.0 / 3.0);
        model->View().SetScreenScale(1.0);
        EXPECT_TRUE(pageInfosArrived(*model));
        return model;
    }

    // The page sizes of a file on disk, read by opening it anew.
    std::vector<QSizeF> pageSizesOf(const QString& file) {
        const std::int64_t id = open(file);
        std::vector<QSizeF> sizes;
        if (id < 0) return sizes;
        const int count = hub->GetPageCount(id);
        for (int i = 0; i < count; ++i) {
            const Size size = hub->GetPageInfo(id, static_cast<std::uint32_t>(i)).get().size;
            sizes.emplace_back(size.width, size.height);
        }
        hub->CloseDoument(id).get();
        return sizes;
    }

    // The page sizes as the model tells them, fetching what has not arrived yet.
    static std::vector<QSizeF> pageSizesOf(PagesModel& model) {
        std::vector<QSizeF> sizes;
        for (int i = 0; i < model.rowCount(); ++i) {
            const Size size = model.Operations().GetPageSize(static_cast<unsigned>(i));
            sizes.emplace_back(size.width, size.height);
        }
        return sizes;
    }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<IPDFProvider> hub = std::make_shared<DocumentHub>();
    std::shared_ptr<Settings::DocumentStateSettings> settings =
        std::make_shared<Settings::DocumentStateSettings>(std::make_shared<MemorySettings>());
    std::int64_t documentId = -1;
};

}  // namespace Kestrix::PDF::Testing
