#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BridgeBenchmarks.h"
#include "PdfFixture.h"
#include "RatioReporter.h"

int main(int argc, char** argv) {
    google::InitGoogleLogging(argv[0]);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const auto path = [&](const char* name) { return folder.filePath(name).toStdString(); };
    const Folvex::Bench::BenchFiles files{path("report.pdf"), path("long-report.pdf"),
                                          path("output.pdf")};
    if (!Folvex::Test::WriteFile(files.report,
                                 Folvex::Test::BuildPdf(Folvex::Test::TextHeavyPages(20))) ||
        !Folvex::Test::WriteFile(files.longReport,
                                 Folvex::Test::BuildPdf(Folvex::Test::TextHeavyPages(200))))
        return 1;

    Folvex::Bench::RegisterBenchmarks(files);
    Folvex::Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
