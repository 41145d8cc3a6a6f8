// Shows the interface's file dialog with each filter preset on a folder holding one file of
// every format the program knows, and checks which files the first filter lets the user choose.
#include <gtest/gtest.h>

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "FakeContext.h"
#include "FileDialogListing.h"

namespace {

// Checks each preset of the dialog by name: the parameterised test fills a temporary folder from
// kFolder, creates the dialog on its own engine, calls the case's preset method and then opens it.
// From there it works on the QFileDialog that ShownFileDialog finds, pointing it at the folder and
// comparing ListedFileNames with the case's list. The mode and the preset are set before the
// dialog is opened.
struct PresetCase {
    const char* preset;
    // Compared as an ordered list, so the names must stand in the order the dialog lists them:
    // "a.djv" before "a.djvu".
    QStringList listed;
};

// GoogleTest finds this by argument lookup and names a failing case by its preset.
void PrintTo(const PresetCase& preset, std::ostream* out) {
    *out << preset.preset;
}

// The files outside a case's list matter as much as those in it, as they show what the filter
// hides; notes.md is in no case's list.
const QStringList kFolder = {"a.pdf",  "a.png",  "a.jpg",  "a.jpeg", "a.bmp",   "a.doc",
                             "a.docx", "a.xls",  "a.xlsx", "a.ppt",  "a.pptx",  "a.txt",
                             "a.html", "a.epub", "a.djvu", "a.djv",  "notes.md"};

class FileDialogFiltersTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(FileDialogFiltersTest, FirstFilterListsItsFormats) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString& name : kFolder) {
        // Opening for writing is enough to create the file; it stays empty, since only its name
        // counts here.
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QQmlEngine engine;
    PublishFakeControllers(&engine, FAKES_DIR);
    QQmlComponent component(&engine, QUrl("qrc:/components/elements/FileDialogCustom.qml"));
    std::unique_ptr<QObject> dialog(component.create());
    ASSERT_TRUE(dialog) << component.errorString().toStdString();
    QMetaObject::invokeMethod(dialog.get(), "setModeOpenFiles");
    QMetaObject::invokeMethod(dialog.get(), GetParam().preset);
    QMetaObject::invokeMethod(dialog.get(), "open");

    QFileDialog* shown = nullptr;
    // The lambda assigns as well as tests, so the wait ends with shown pointing at the dialog, or
    // fails after ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = ShownFileDialog()); }, 10000));
    shown->setDirectory(folder.path());
    // The result is left unused on purpose: after a timeout the comparison below fails and prints
    // both lists, which says more than a failed wait.
    QTest::qWaitFor([&] { return ListedFileNames(shown) == GetParam().listed; }, 10000);
    EXPECT_EQ(ListedFileNames(shown), GetParam().listed)
        << shown->selectedNameFilter().toStdString();
    QMetaObject::invokeMethod(dialog.get(), "close");
}

INSTANTIATE_TEST_SUITE_P(
    Presets, FileDialogFiltersTest,
    ::testing::Values(PresetCase{"setAllSupportedFormatsSettings",
                                 {"a.bmp", "a.jpeg", "a.jpg", "a.pdf", "a.png"}},
                      PresetCase{"setAddImageFilesSettings", {"a.bmp", "a.jpeg", "a.jpg", "a.png"}},
                      PresetCase{"setAddJpegImageFilesSettings", {"a.jpeg", "a.jpg"}},
                      PresetCase{"setWordDocumentsSettings", {"a.doc", "a.docx"}},
                      PresetCase{"setAddExcelFilesSettings", {"a.xls", "a.xlsx"}},
                      PresetCase{"setAddPptFilesSettings", {"a.ppt", "a.pptx"}},
                      PresetCase{"setAddDjvuFilesSettings", {"a.djv", "a.djvu"}},
                      PresetCase{"setPdfDocumentsSettings", {"a.pdf"}},
                      PresetCase{"setAllSupportedFormatsToConvertSettings",
                                 {"a.bmp", "a.djv", "a.djvu", "a.doc", "a.docx", "a.epub", "a.html",
                                  "a.jpeg", "a.jpg", "a.pdf", "a.png", "a.ppt", "a.pptx", "a.txt",
                                  "a.xls", "a.xlsx"}}));

}  // namespace
