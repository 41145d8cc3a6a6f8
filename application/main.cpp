#include <QCoreApplication>
#include <glog/logging.h>

int main(int argc, char* argv[]) {
    google::InitGoogleLogging(argv[0]);
    QCoreApplication app(argc, argv);
    LOG(INFO) << "Folvex " << FOLVEX_VERSION;
    return 0;
}
