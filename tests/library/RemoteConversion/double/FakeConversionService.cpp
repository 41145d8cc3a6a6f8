/*
 * Plays the conversion service over HTTPS for the client tests. Each request enters through
 * Handle, which has StepOf sort it by method and path, records it, looks up its process, lets
 * Check note breaches of the protocol, and then answers from an override or from Normal. The
 * processes are the shared state: Create adds one and the later steps find it by the id in their
 * path. Breaches found by Check are collected through Problem and do not change the answer, so one
 * run can report several.
 */
#include "FakeConversionService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace Kestrix::Testing {

namespace {

QByteArray Compact(QJsonObject const& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace

HttpResponse JsonAnswer(QJsonObject const& object, int status) {
    HttpResponse response;
    response.status = status;
    response.body = Compact(object);
    return response;
}

HttpResponse TextAnswer(QByteArray body, QByteArray contentType, int status) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = std::move(contentType);
    return response;
}

FakeConversionService::FakeConversionService(QSslCertificate certificate, QSslKey key,
                                             QString apiKey)
    : m_server(std::move(certificate), std::move(key)), m_apiKey(std::move(apiKey)) {
    // The lambdas here keep this, so the object must stay at its address while the server runs.
    m_server.SetHandler([this](HttpRequest const& request) { return Handle(request); });
    // Poll 0 reports 25 percent and poll 1 onwards the end, so a client must ask twice to get a
    // result.
    m_statusScript = [this](Process const& process, int poll) {
        return poll == 0 ? QJsonObject{{"step", "convert"}, {"percent", 25}}
                         : FinishedStatus(process);
    };
}

bool FakeConversionService::Listen() {
    return m_server.Listen();
}

// Leaves out the scheme, since the addresses in replies start with "//" and the client adds https.
QString FakeConversionService::Authority() const {
    return QString("//127.0.0.1:%1").arg(Port());
}

QString FakeConversionService::UrlTemplate() const {
    // Joined with + and not arg(), so "%1" survives as the placeholder for the client.
    return "https:" + Authority() + "/v1/%1";
}

// The same response goes out for each request of the step until it is replaced. Normal is skipped,
// so an answer set for Create registers no process.
void FakeConversionService::SetAnswer(Step step, HttpResponse response) {
    SetOverride(step, [response](HttpRequest const&, Process const*) { return response; });
}

QJsonObject FakeConversionService::FinishedStatus(Process const& process) const {
    QString const name = "out." + m_resultExtension;
    // size is the length of the body that Download sends, so the two agree. For P1 one line has 13
    // bytes, and 20000 of them make 260000.
    return {{"step", "finished"},
            {"percent", 100},
            {"output", QJsonObject{{"url", Authority() + "/download/" + process.id + "/" + name},
                                   {"size", ResultOf(process).size()},
                                   {"ext", m_resultExtension}}}};
}

QByteArray FakeConversionService::ResultOf(Process const& process) const {
    // Large enough to arrive in several parts, and different for every process.
    return QByteArray("result of " + process.id.toUtf8() + "\n").repeated(20000);
}

void FakeConversionService::HoldUploads() {
    m_server.SetBodyHold([](HttpRequest const& request) { return request.method == "PUT"; });
}

// Includes requests that were refused or answered by an override, because Handle records first.
int FakeConversionService::Count(Step step) const {
    return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(),
                                          [step](Recorded const& r) { return r.step == step; }));
}

FakeConversionService::Step FakeConversionService::StepOf(HttpRequest const& request,
                                                          QString* processId) const {
    static QRegularExpression const process("^/process/(P\\d+)$");
    static QRegularExpression const upload("^/upload/(P\\d+)/[^/]+$");
    static QRegularExpression const download("^/download/(P\\d+)/[^/]+$");
    QByteArray const& method = request.method;
    // A known path with the wrong method is Unknown, which Normal reports as a problem.
    if (request.path == "/v1/processes") {
        return method == "GET" ? Step::Availability : Step::Unknown;
    }
    if (request.path == "/v1/process") {
        return method == "POST" ? Step::Create : Step::Unknown;
    }
    // The upload's file name is checked raw: a decoded "/" would be a second segment.
    QString const rawPath = QString::fromLatin1(request.target);
    auto const match = [&](QRegularExpression const& pattern, QString const& path) {
        QRegularExpressionMatch const found = pattern.match(path);
        // processId is written only on a match, so it stays empty for paths without an id and the
        // lookup in Handle finds nothing.
        if (found.hasMatch()) {
            *processId = found.captured(1);
        }
        return found.hasMatch();
    };
    if (match(process, request.path)) {
        if (method == "POST") return Step::Start;
        if (method == "GET") return Step::Status;
        if (method == "DELETE") return Step::Cancel;
    }
    if (method == "PUT" && match(upload, rawPath)) {
        return Step::Upload;
    }
    if (method == "GET" && match(download, request.path)) {
        return Step::Download;
    }
    return Step::Unknown;
}

HttpResponse FakeConversionService::Handle(HttpRequest const& request) {
    QString processId;
    Step const step = StepOf(request, &processId);
    m_requests.append({step, request});
    auto const found = m_processes.find(processId);
    Process* process = found == m_processes.end() ? nullptr : &found->second;
    // From here on process is not null for the steps that belong to one, which Check and Normal
    // rely on. Unknown is let through so that Normal can report it.
    if (step != Step::Create && step != Step::Availability && step != Step::Unknown && !process) {
        Problem("unknown process in " + request.method + " " + request.target);
        return JsonAnswer({{"code", 404}, {"error", "not found"}}, 404);
    }
    // Comes before the overrides, so a scripted answer does not hide a bad request.
    Check(step, request, process);
    if (auto const override = m_overrides.find(step); override != m_overrides.end()) {
        // An override may return no value to let the usual answer through.
        if (std::optional<HttpResponse> answer = override->second(request, process)) {
            if (step == Step::Status) {
                // Tracks the request until its answer is out, also for scripted answers.
                ++process->statusInFlight;
                process->maxStatusInFlight =
                    std::max(process->maxStatusInFlight, process->statusInFlight);
                // Runs once the answer is sent, so it keeps the id and looks the process up again
                // instead of holding the pointer.
                answer->onSent = [this, id = process->id] { --m_processes[id].statusInFlight; };
            }
            return *answer;
        }
    }
    return Normal(step, request, process);
}

HttpResponse FakeConversionService::Normal(Step step, HttpRequest const& request,
                                           Process* process) {
    switch (step) {
        case Step::Availability:
            return TextAnswer("[]", "application/json");
        case Step::Create: {
            QJsonObject const body = QJsonDocument::fromJson(request.body).object();
            // Ids are P1, P2 and so on. They stay unique because Cancel only marks its process and
            // leaves it in the map.
            QString const id = QString("P%1").arg(m_processes.size() + 1);
            m_processes[id] = Process{id, body.value("inputformat").toString(),
                                      body.value("outputformat").toString()};
            return JsonAnswer({{"id", id}, {"url", Authority() + "/process/" + id}});
        }
        case Step::Start:
            return JsonAnswer(
                {{"upload", QJsonObject{{"url", Authority() + "/upload/" + process->id}}}});
        case Step::Upload:
            process->uploadedName = request.path.section('/', -1);
            process->uploaded = request.body;
            // IsUploadSaved needs this exact text, with the full stop.
            return JsonAnswer({{"message", "File saved."}});
        case Step::Status: {
            int const poll = process->statusPolls++;
            ++process->statusInFlight;
            // The highest count shows overlapping polls: if a second request comes before the
            // first answer is out, the count reaches 2 and the maximum stays 2 after both are
            // done.
            process->maxStatusInFlight =
                std::max(process->maxStatusInFlight, process->statusInFlight);
            HttpResponse answer = JsonAnswer(m_statusScript(*process, poll));
            answer.delayMs = m_statusDelays[process->id];
            answer.onSent = [this, id = process->id] { --m_processes[id].statusInFlight; };
            return answer;
        }
        case Step::Download:
            ++process->downloads;
            return TextAnswer(ResultOf(*process), "application/octet-stream");
        case Step::Cancel:
            process->cancelled = true;
            return TextAnswer({}, {}, 204);
        case Step::Unknown:
            break;
    }
    Problem("unexpected request " + request.method + " " + request.target);
    return JsonAnswer({{"code", 404}, {"error", "not found"}}, 404);
}

void FakeConversionService::Check(Step step, HttpRequest const& request, Process const* process) {
    // Only the create request may carry the key; elsewhere the target, the body and each header
    // value are searched for it.
    if (step != Step::Create) {
        QByteArray const key = m_apiKey.toUtf8();
        bool leaked = request.target.contains(key) || request.body.contains(key);
        for (auto const& header : request.headers) {
            leaked = leaked || header.second.contains(key);
        }
        if (leaked) {
            Problem("API key sent in " + request.method + " " + request.target);
        }
    }
    switch (step) {
        case Step::Create: {
            CheckJsonRequest(request, {"apikey", "inputformat", "outputformat"});
            QJsonObject const body = QJsonDocument::fromJson(request.body).object();
            if (body.value("apikey").toString() != m_apiKey) {
                Problem("create request without the API key");
            }
            break;
        }
        case Step::Start: {
            CheckJsonRequest(request, {"input", "outputformat"});
            QJsonObject const body = QJsonDocument::fromJson(request.body).object();
            // The format must repeat the one given at creation, which Normal stored in the
            // process.
            if (body.value("input") != "upload" ||
                body.value("outputformat") != process->outputFormat) {
                Problem("start request for " + process->id + ": " + request.body);
            }
            break;
        }
        case Step::Upload:
            // Comparing lists also catches a missing or repeated header: a body of 5 bytes needs
            // exactly one value, 5.
            if (request.HeaderValues("content-length") !=
                QList<QByteArray>{QByteArray::number(request.body.size())}) {
                Problem("upload Content-Length does not match its body");
            }
            if (!request.HeaderValues("content-type").isEmpty()) {
                Problem("upload with a Content-Type");
            }
            break;
        case Step::Availability:
        case Step::Status:
        case Step::Download:
        case Step::Cancel:
            CheckNoBody(request);
            break;
        // Left to Normal, so the request is not reported twice.
        case Step::Unknown:
            break;
    }
}

void FakeConversionService::CheckJsonRequest(HttpRequest const& request, QStringList const& keys) {
    QString const what = request.method + " " + request.target;
    if (request.HeaderValues("content-type") != QList<QByteArray>{"application/json"}) {
        Problem(what + ": Content-Type is not application/json");
    }
    if (request.HeaderValues("content-length") !=
        QList<QByteArray>{QByteArray::number(request.body.size())}) {
        Problem(what + ": Content-Length is not the body's one length");
    }
    // A body that does not parse gives an empty object, so it fails the member check below.
    QJsonObject const body = QJsonDocument::fromJson(request.body).object();
    QStringList members = body.keys();
    members.sort();
    // Both lists are sorted, so callers may name the keys in any order, and missing and extra
    // members both show.
    QStringList expected = keys;
    expected.sort();
    if (members != expected) {
        Problem(what + ": members " + members.join(','));
    }
    // Writing the parsed object out again and comparing bytes finds other spacing, another key
    // order and repeated keys.
    if (request.body != QJsonDocument(body).toJson(QJsonDocument::Indented)) {
        Problem(what + ": body is not indented JSON");
    }
}

void FakeConversionService::Problem(QString const& text) {
    m_problems.append(text);
    if (m_report) {
        m_report(text);
    }
}

void FakeConversionService::CheckNoBody(HttpRequest const& request) {
    // A Content-Type counts even without a body, but a Content-Length of 0 is accepted.
    if (!request.body.isEmpty() || !request.HeaderValues("content-type").isEmpty()) {
        Problem(request.method + " " + request.target + " carries a body");
    }
}

}  // namespace Kestrix::Testing
