// Runs the service double on its own, for whole-program runs of the converter:
// point the program at it with the printed environment and stop it with a signal.
// With "hold-first-check" it never answers the first availability check, as a
// service that hangs.
#include <QCoreApplication>
#include <QTextStream>
#include <optional>
#include <utility>

#include "FakeConversionService.h"
#include "TestPki.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList const arguments = application.arguments();
    bool const holdFirstCheck = arguments.value(2) == QLatin1String("hold-first-check");
    if (arguments.size() < 2 || arguments.size() > 3 ||
        (arguments.size() == 3 && !holdFirstCheck)) {
        QTextStream(stderr) << "usage: " << arguments.value(0) << " <api key> [hold-first-check]\n";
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
    bool held = false;
    if (holdFirstCheck) {
        service.SetOverride(
            Kestrix::Testing::FakeConversionService::Step::Availability,
            [&held](auto const&...) -> std::optional<Kestrix::Testing::HttpResponse> {
                if (std::exchange(held, true)) {
                    return std::nullopt;
                }
                Kestrix::Testing::HttpResponse hanging;
                hanging.never = true;
                return hanging;
            });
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
