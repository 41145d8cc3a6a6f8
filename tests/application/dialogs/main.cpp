#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
    google::InitGoogleLogging(argv[0]);
    QApplication app(argc, argv);
    // The dialogs take their sizes from the application's style sheet, as in the program.
    app.setStyleSheet("#fileNameLabel, #passwordLine { min-width: 240px; }");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
