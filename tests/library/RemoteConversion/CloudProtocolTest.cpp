/*
 * Checks the text and URL rules of CloudProtocol and the format tables of CloudFormats with
 * literal inputs, without any network. ParseReply turns a body into a Reply, and that Reply feeds
 * ProcessUrl, UploadBaseUrl, IsUploadSaved and ParseStatus, so a rule about replies shows up again
 * in the tests of those functions. Where a test walks a table of replies or addresses,
 * SCOPED_TRACE names the failing row. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "kestrix/remote/CloudFormats.h"
#include "kestrix/remote/CloudProtocol.h"

namespace {

using namespace Kestrix::PDF::Converter;
namespace Protocol = Kestrix::PDF::Converter::CloudProtocol;

// Whole strings are compared, so the four-space indent, the key order and the final newline all
// count. FakeConversionService reports a request body that differs from Qt's indented JSON, so a
// change of layout fails there too.
TEST(CloudProtocolTest, RequestBodiesAreIndentedJsonInKeyOrder) {
    EXPECT_EQ(Protocol::CreateBody("K3y", "DOCX", "pdf"),
              "{\n    \"apikey\": \"K3y\",\n    \"inputformat\": \"DOCX\",\n"
              "    \"outputformat\": \"pdf\"\n}\n");
    EXPECT_EQ(Protocol::StartBody("doc"),
              "{\n    \"input\": \"upload\",\n    \"outputformat\": \"doc\"\n}\n");
}

TEST(CloudProtocolTest, SourceSuffixKeepsCaseAndTakesTheLastDotOfTheName) {
    EXPECT_EQ(Protocol::SourceSuffix("/home/u/Report.DOCX"), "DOCX");
    EXPECT_EQ(Protocol::SourceSuffix("/home/u/archive.tar.gz"), "gz");
    // The last dot of the path sits in the folder u.v. A search over the whole path would give
    // "v/README" instead of nothing.
    EXPECT_EQ(Protocol::SourceSuffix("/home/u.v/README"), "");
}

struct ReplyCase {
    const char* body;
    bool isError;
    int code;  // -100: no code member
    bool hasMembers;
};

// Each code in the table empties members, even 0 or -1, yet only the positive ones count as
// errors. A code that is not a whole number, such as "422" in quotes or 422.5, reads as 0 and so
// is no error.
TEST(CloudProtocolTest, ReplyCodeHidesTheOtherMembers) {
    ReplyCase const cases[] = {
        {R"({"code":422,"error":"encrypted"})", true, 422, false},
        {R"({"code":1})", true, 1, false},
        {R"({"code":0,"url":"//h/process/P1"})", false, 0, false},
        {R"({"code":-1,"url":"//h/process/P1"})", false, -1, false},
        {R"({"code":"422"})", false, 0, false},
        {R"({"code":422.5})", false, 0, false},
        {R"({"url":"//h/process/P1"})", false, -100, true},
        {"<html><body>Bad gateway</body></html>", false, -100, false},
        {"", false, -100, false},
        {"[1,2]", false, -100, false},
    };
    for (ReplyCase const& c : cases) {
        SCOPED_TRACE(c.body);
        Protocol::Reply const reply = Protocol::ParseReply(c.body);
        EXPECT_EQ(reply.IsError(), c.isError);
        EXPECT_EQ(reply.code.value_or(-100), c.code);
        EXPECT_EQ(!reply.members.isEmpty(), c.hasMembers);
    }
    // IsError() is false for code 0, but the url next to it is hidden, so a caller must still
    // expect an empty address.
    EXPECT_TRUE(
        Protocol::ProcessUrl(Protocol::ParseReply(R"({"code":0,"url":"//h/p"})")).isEmpty());
}

// The text is placed after "https:" and kept only if the outcome has a host: "/process/P1" gives
// "https:/process/P1", which has none.
TEST(CloudProtocolTest, ServiceAddressesBecomeHttpsOrNothing) {
    std::pair<QString, QString> const cases[] = {
        {"//api.example.test/process/P1", "https://api.example.test/process/P1"},
        {"//127.0.0.1:8443/upload/P1", "https://127.0.0.1:8443/upload/P1"},
        {"", ""},
        {"http://api.example.test/x", ""},  // "https:http://..." has no host
        {"/process/P1", ""},
    };
    for (auto const& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Protocol::ServiceAddress(text).toString(), expected);
    }
    EXPECT_EQ(Protocol::UploadBaseUrl(Protocol::ParseReply(R"({"upload":{"url":"//h/u/P1"}})")),
              QUrl("https://h/u/P1"));
    EXPECT_TRUE(Protocol::UploadBaseUrl(Protocol::ParseReply(R"({"url":"//h/u/P1"})")).isEmpty());
}

// Unescaped, "#" would start a fragment and "?" a query, and the server would see a shortened
// name.
TEST(CloudProtocolTest, UploadUrlCarriesTheFileNameAsOneSegment) {
    QUrl const base("https://h/upload/P1");
    std::pair<QString, QString> const cases[] = {
        {"/docs/plain.docx", "https://h/upload/P1/plain.docx"},
        {"/docs/Report #3?.docx", "https://h/upload/P1/Report%20%233%3F.docx"},
        {"/docs/100%.txt", "https://h/upload/P1/100%25.txt"},
        {"/docs/a;b&c=d.txt", "https://h/upload/P1/a%3Bb%26c%3Dd.txt"},
        {QString::fromUtf8("/docs/Отчёт.docx"),
         "https://h/upload/P1/%D0%9E%D1%82%D1%87%D1%91%D1%82.docx"},
    };
    for (auto const& [source, expected] : cases) {
        SCOPED_TRACE(source.toStdString());
        QUrl const url = Protocol::UploadUrl(base, source);
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), expected);
        EXPECT_TRUE(url.query().isEmpty());
        EXPECT_TRUE(url.fragment().isEmpty());
    }
}

// The row with code 0 carries the right text and still fails, because the code hides message from
// the check.
TEST(CloudProtocolTest, UploadSucceedsOnlyWithTheExactMessageAndNoCode) {
    std::pair<const char*, bool> const cases[] = {
        {R"({"message":"File saved."})", true},
        {R"({"message":"File saved"})", false},
        {R"({"message":"file saved."})", false},
        {R"({"code":0,"message":"File saved."})", false},
        {R"({"code":500,"error":"disk full"})", false},
        {"", false},
    };
    for (auto const& [body, saved] : cases) {
        SCOPED_TRACE(body);
        EXPECT_EQ(Protocol::IsUploadSaved(Protocol::ParseReply(body)), saved);
    }
}

struct StatusCase {
    const char* body;
    // -1 when the member is absent, 0 when it is there but not a number.
    double percent;
    bool finished;
    QString url;
    // 0 also for a string or a value beyond a 32-bit int: 3000000000 is more than 2147483647.
    qint64 size;
    QString ext;
};

TEST(CloudProtocolTest, StatusMembersAndTheirAbsentValues) {
    StatusCase const cases[] = {
        {R"({"step":"convert","percent":42.5})", 42.5, false, "", 0, ""},
        {R"({"step":"convert"})", -1, false, "", 0, ""},
        {R"({"step":"convert","percent":"half"})", 0, false, "", 0, ""},
        {R"({"step":"Finished","percent":100})", 100, false, "", 0, ""},
        {R"({"step":"finished","percent":100})", 100, true, "", 0, ""},
        {R"({"step":"finished","output":{"url":"//h/d/o.pdf","size":1234,"ext":"pdf"}})", -1, true,
         "https://h/d/o.pdf", 1234, "pdf"},
        {R"({"step":"finished","output":{"url":"//h/d","size":3000000000}})", -1, true,
         "https://h/d", 0, ""},
        {R"({"step":"finished","output":{"url":"//h/d","size":"12"}})", -1, true, "https://h/d", 0,
         ""},
    };
    for (StatusCase const& c : cases) {
        SCOPED_TRACE(c.body);
        Protocol::Status const status = Protocol::ParseStatus(Protocol::ParseReply(c.body));
        EXPECT_EQ(status.percent, c.percent);
        EXPECT_EQ(status.IsFinished(), c.finished);
        EXPECT_EQ(status.downloadUrl.toString(), c.url);
        EXPECT_EQ(status.size, c.size);
        EXPECT_EQ(status.ext, c.ext);
    }
}

TEST(CloudProtocolTest, OnlyHttpsTemplatesWithAPlaceholderAreUsable) {
    EXPECT_TRUE(Protocol::IsUsableTemplate("https://api.example.test/v1/%1"));
    EXPECT_EQ(Protocol::ServiceUrl("https://api.example.test/v1/%1", "processes"),
              QUrl("https://api.example.test/v1/processes"));
    // The bad templates lack, in turn, https, the placeholder, a host, any text at all, and a
    // scheme.
    for (QString const bad : {"http://api.example.test/v1/%1", "https://api.example.test/v1/",
                              "https:///v1/%1", "", "api.example.test/v1/%1"}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(Protocol::IsUsableTemplate(bad));
    }
}

TEST(CloudFormatsTest, FormatsAndTheExtensionsTakenFromTheService) {
    // Keys are source formats in lower case and values the formats each can become, so "PDF" is
    // not found.
    auto const formats = CloudSupportedFormats();
    EXPECT_EQ(formats.at("pdf"),
              QStringList({"doc", "docx", "html", "txt", "epub", "djvu", "djv"}));
    EXPECT_EQ(formats.size(), 12u);
    EXPECT_EQ(formats.at("pptx"), QStringList{"pdf"});
    EXPECT_EQ(formats.count("PDF"), 0u);

    for (QString const ext : {"pdf", "docx", "djv", "txt"}) {
        EXPECT_TRUE(IsKnownResultExtension(ext)) << ext.toStdString();
    }
    // The match is exact and case-sensitive, so path pieces around a known name, as in "pdf/", do
    // not pass.
    for (QString const ext : {"DOCX", "exe", "../x", "pdf/", "", "docx.sh"}) {
        EXPECT_FALSE(IsKnownResultExtension(ext)) << ext.toStdString();
    }
}

}  // namespace
