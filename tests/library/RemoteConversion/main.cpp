#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

// The client and the service double both need a running Qt event loop.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    google::InitGoogleLogging(argv[0]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
