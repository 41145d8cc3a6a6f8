#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    google::InitGoogleLogging(argv[0]);
    QGuiApplication app(argc, argv);  // image writers and the event loop the job reports on
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
