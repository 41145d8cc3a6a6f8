#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <vector>

#include "BridgeBenchmarks.h"
#include "ManualLikePdf.h"
#include "OpenSpace.h"
#include "PdfFixture.h"
#include "RatioReporter.h"

int main(int argc, char** argv) {
    google::InitGoogleLogging(argv[0]);
    // The manual's text needs fonts, and so an application object with a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Repetitions run interleaved in random order, so that a slow spell of the machine does not
    // fall on one side of a comparison; the reporter takes each side's fastest repetition.
    // --open=FILE adds the opening of a file of one's own, named OpenFILENAME, and after the
    // benchmarks the room that file's open takes (OpenSpace.h).
    std::vector<char*> arguments;
    std::vector<std::string> ownFiles;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--open=", 0) == 0)
            ownFiles.push_back(argument.substr(7));
        else
            arguments.push_back(argv[i]);
    }
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, {repetitions, interleaving});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    QTemporaryDir folder;
    const auto path = [&](const char* name) { return folder.filePath(name).toStdString(); };
    const Folvex::Bench::BenchFiles files{path("report.pdf"), path("long-report.pdf"),
                                          path("manual.pdf"), path("output.pdf")};
    if (!Folvex::Test::WriteFile(files.report,
                                 Folvex::Test::BuildPdf(Folvex::Test::TextHeavyPages(20))) ||
        !Folvex::Test::WriteFile(files.longReport,
                                 Folvex::Test::BuildPdf(Folvex::Test::TextHeavyPages(200))) ||
        !Folvex::Bench::WriteManualLikePdf(QString::fromStdString(files.manual), 60))
        return 1;

    Folvex::Bench::RegisterBenchmarks(files);
    for (const std::string& file : ownFiles)
        Folvex::Bench::RegisterOpenBenchmarks(
            "Open" + QFileInfo(QString::fromStdString(file)).fileName().toStdString(), file);
    Folvex::Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& file : ownFiles) Folvex::Bench::ReportOpenSpace(file);
    return 0;
}
