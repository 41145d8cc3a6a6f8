#include <benchmark/benchmark.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    // No window is shown: a machine without a display runs them too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
