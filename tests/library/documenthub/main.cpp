#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    FLAGS_v = 10;  // before any worker thread logs: tests read the verbose lines
    google::InitGoogleLogging(argv[0]);
    QCoreApplication app(argc, argv);  // image plugins and QProcess
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
