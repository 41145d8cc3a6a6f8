/*
 * Checks what happens between checking a file and converting it. A check opens the PDF, asks for a
 * password if needed and records what the converter must know; a later job passes that on as task
 * options, which the scripted converter keeps for inspection. Clearing the controller forgets both
 * recorded results and checks under way.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <any>

#include "ConvertFixture.h"

using namespace Folvex::Test;
using Kestrix::PDF::Convertation::ConverterController;
using Kestrix::PDF::Converter::AbstractConverter;

namespace {

// How the task of a checked file reaches the converter: "need_export" and the password.
std::string Options(const AbstractConverter::Task& task) {
    // A file recorded with the password "sesame" gives "export password=sesame", one with neither
    // option gives an empty string.
    std::string text = task.options.count(AbstractConverter::kNeedExportOption) ? "export" : "";
    const auto password = task.options.find(AbstractConverter::kPasswordOption);
    if (password != task.options.end())
        text += " password=" + std::any_cast<std::string>(password->second);
    return text;
}

}  // namespace

TEST(CheckFile, OpensPdfsAsksPasswordsAndRecordsHowToReadThem) {
    struct Row {
        const char* name;
        QString file;
        std::function<void(ConvertFixture&)> make;
        // Replies to the password questions in order; nullopt declines, and so does the fixture
        // once the list is used up.
        std::vector<std::optional<std::string>> answers;
        // 0 for an accepted file, 2 for a PDF that is broken or missing, 3 when the password was
        // declined.
        int result;
        // A wrong password leads to another question, so "wrong" followed by "sesame" counts 2.
        int questions;
        std::string options;  // of the task when the file is then converted to Word
    };
    const std::vector<Row> rows = {
        {"plain", "plain.pdf", [](ConvertFixture& f) { f.MakePdf("plain.pdf", 1); }, {}, 0, 0, ""},
        {"suffix in capitals, broken",
         "broken.PDF",
         [](ConvertFixture& f) { f.MakeFile("broken.PDF", "not a pdf"); },
         {},
         2,
         0,
         ""},
        {"not a pdf is not opened",
         "photo.png",
         [](ConvertFixture& f) { f.MakeFile("photo.png", "not a picture"); },
         {},
         0,
         0,
         ""},
        {"missing", "gone.pdf", [](ConvertFixture&) {}, {}, 2, 0, ""},
        {"password, wrong then right",
         "locked.pdf",
         [](ConvertFixture& f) { f.MakeProtectedPdf("locked.pdf", 1, "sesame"); },
         {std::string("wrong"), std::string("sesame")},
         0,
         2,
         "export password=sesame"},
        {"password declined",
         "locked.pdf",
         [](ConvertFixture& f) { f.MakeProtectedPdf("locked.pdf", 1, "sesame"); },
         {std::nullopt},
         3,
         1,
         ""},
        {"page extraction forbidden",
         "nocopy.pdf",
         [](ConvertFixture& f) { f.MakeNoCopyPdf("nocopy.pdf"); },
         {},
         0,
         0,
         "export"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Png is offered too, so that the picture row also produces a task whose options can be
        // read.
        auto remote = std::make_shared<ScriptedConverter>(
            std::map<QString, QStringList>{{"pdf", {"docx"}}, {"png", {"docx"}}});
        ConvertFixture f({{remote}, nullptr, nullptr});
        row.make(f);
        f.passwordAnswers = row.answers;
        EXPECT_EQ(f.Check(row.file), row.result);
        EXPECT_EQ(f.passwordQuestions.size(), row.questions);
        if (row.questions > 0) EXPECT_EQ(f.passwordQuestions.front(), row.file);

        // The job runs even for files whose check failed. Such a check records nothing, so those
        // rows expect no options.
        f.Convert({row.file}, "Word");
        ASSERT_EQ(remote->tasks.size(), 1u);
        EXPECT_EQ(Options(remote->tasks[0]), row.options);
    }
}

TEST(CheckFile, ClearForgetsTheRecordedPasswords) {
    auto remote =
        std::make_shared<ScriptedConverter>(std::map<QString, QStringList>{{"pdf", {"docx"}}});
    ConvertFixture f({{remote}, nullptr, nullptr});
    f.MakeProtectedPdf("locked.pdf", 1, "sesame");
    f.passwordAnswers = {std::string("sesame")};
    // The check has to succeed first, otherwise there would be no recorded password for clear() to
    // forget.
    ASSERT_EQ(f.Check("locked.pdf"), ConverterController::FileAccepted);
    f.controller->clear();
    f.Convert({"locked.pdf"}, "Word");
    ASSERT_EQ(remote->tasks.size(), 1u);
    EXPECT_EQ(Options(remote->tasks[0]), "");
}

// Checks answer on a later turn: a job asked for meanwhile starts once they answered, with what
// they found; a clear drops the checks still under way.
TEST(CheckFile, AJobWaitsForTheChecksAskedBeforeItAndAClearDropsThem) {
    // Both rounds do the same except for the clear, so any difference in the outcome comes from
    // it.
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "kept");
        auto remote =
            std::make_shared<ScriptedConverter>(std::map<QString, QStringList>{{"pdf", {"docx"}}});
        ConvertFixture f({{remote}, nullptr, nullptr});
        f.MakeProtectedPdf("locked.pdf", 1, "sesame");
        f.passwordAnswers = {std::string("sesame")};
        int answers = 0;
        QObject::connect(f.controller.get(), &ConverterController::fileChecked,
                         [&answers] { ++answers; });
        // Called directly because the fixture's Check would wait for the answer, and no check
        // would be pending when the job is asked for.
        f.controller->checkFile(f.url("locked.pdf"));
        EXPECT_TRUE(f.passwordQuestions.isEmpty()) << "asked once the engine answered";
        if (cleared) f.controller->clear();
        f.Convert({"locked.pdf"}, "Word");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !remote->tasks.empty(); }, 20000));
        ASSERT_EQ(remote->tasks.size(), 1u);
        // When kept, the job waited for the check and carries its password. When cleared, it still
        // runs, but with no options, as if the file had never been checked.
        EXPECT_EQ(Options(remote->tasks[0]), cleared ? "" : "export password=sesame");
        EXPECT_EQ(answers, cleared ? 0 : 1);
        EXPECT_EQ(f.passwordQuestions.size(), cleared ? 0 : 1) << "nobody waits for a cleared one";
    }
}
