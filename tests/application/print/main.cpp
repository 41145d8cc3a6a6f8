#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QApplication>

// Printers belong to the widgets side of Qt.
int main(int argc, char** argv) {
    google::InitGoogleLogging(argv[0]);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
