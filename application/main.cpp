#include <glog/logging.h>
#include <kestrix/Application.h>
#include <kestrix/CrashReportTracker.h>
#include <kestrix/Diagnostics.h>
#include <kestrix/Exception.h>
#include <kestrix/HighDpi.h>

#include <boost/exception/diagnostic_information.hpp>
#include <cstdlib>

#include "LogFiles.h"
#include "StartUp.h"
#include "documenthub/DocumentHub.h"

namespace {
constexpr int KEPT_LOG_FILES = 20;
}

int main(int argc, char* argv[]) {
    google::InitGoogleLogging(argv[0]);
    if (Kestrix::App::Application::CheckRunnedInstaller()) return 0;
    Kestrix::PDF::SetUpLogFiles();
    QCoreApplication::setApplicationVersion(QStringLiteral(FOLVEX_VERSION));
    Kestrix::Core::StackDebugInfo::Descr scope(__FILE__, "main");
    Kestrix::App::HighDpiFix();
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    Kestrix::CrashReportTracker::Initialize();

    // A failure is reported to whoever started the program, never as success.
    int exitCode = EXIT_FAILURE;
    try {
        LOG(INFO) << "Starting up...";
        Kestrix::PDF::PruneLogFiles(KEPT_LOG_FILES);
        exitCode = Kestrix::PDF::RunApplication(argc, argv);
    } catch (const Kestrix::Exception& e) {
        LOG(ERROR) << "A Kestrix::Exception-based exception has been caught: "
                   << boost::diagnostic_information(e, true);
    } catch (const std::exception& e) {
        LOG(ERROR) << "An std::exception-based exception has been caught: "
                   << boost::diagnostic_information(e, true);
    } catch (...) {
        LOG(ERROR) << "An unknown exception has been caught";
    }
    LOG(INFO) << "Terminating...";
    // The program's own state is written by now. A document worker that could not be stopped
    // still runs inside the engine and would race the static destructors: end without them.
    if (Kestrix::PDF::DocumentHub::WorkerLeftRunning()) {
        google::FlushLogFiles(google::GLOG_INFO);
        std::_Exit(exitCode);
    }
    return exitCode;
}
