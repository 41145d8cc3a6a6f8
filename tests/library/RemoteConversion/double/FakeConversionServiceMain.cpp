// Runs the service double on its own, for whole-program runs of the converter:
// point the program at it with the printed environment and stop it with a signal.
#include <QCoreApplication>
#include <QTextStream>

#include "FakeConversionService.h"
#include "TestPki.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList const arguments = application.arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: " << arguments.value(0) << " <api key>\n";
        return 2;
    }
    Kestrix::Testing::TestPki const pki;
    if (!pki.IsValid()) {
        QTextStream(stderr) << pki.Error() << '\n';
        return 1;
    }
    Kestrix::Testing::FakeConversionService service(pki.ServerCertificate(), pki.ServerKey(),
                                                    arguments.at(1));
    if (!service.Listen()) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1\n";
        return 1;
    }
    service.OnProblem([](QString const& problem) {
        QTextStream(stderr) << "bad request: " << problem << Qt::endl;
    });
    QTextStream out(stdout);
    out << "listening " << service.Port() << '\n'
        << "FOLVEX_CONVERSION_URL_TEMPLATE=" << service.UrlTemplate() << '\n'
        << "FOLVEX_CONVERSION_CA_FILE=" << pki.CaPath() << '\n';
    out.flush();
    return application.exec();
}
