/*
 * Checks how a save dialog's start path is split into an existing folder and a proposed file name,
 * and how a filter text yields the default suffix.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "kestrix/SaveDialogStart.h"

using Kestrix::Gui::DefaultSuffixOfFilter;
using Kestrix::Gui::SaveDialogStartFor;

TEST(SaveDialogStart, OpensInTheNearestExistingFolderWithTheNameProposed) {
    QTemporaryDir dir;
    const QString root = dir.path();
    struct Case {
        QString start;
        QString folder;
        QString name;
    };
    // For "/not/made/yet/New file 0.pdf" under the root, the three missing folders are passed
    // over, the root is the folder and the last part stays the name. An existing folder proposes
    // no name.
    const Case cases[] = {
        {root, root, ""},
        {root + "/report.pdf", root, "report.pdf"},
        {root + "/not/made/yet/New file 0.pdf", root, "New file 0.pdf"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto start = SaveDialogStartFor(c.start);
        EXPECT_EQ(start.folder.toStdString(), c.folder.toStdString()) << c.start.toStdString();
        EXPECT_EQ(start.fileName.toStdString(), c.name.toStdString()) << c.start.toStdString();
    }
}

TEST(SaveDialogStart, TheFiltersFirstExtensionIsTheDefaultSuffix) {
    EXPECT_EQ(DefaultSuffixOfFilter("PDF documents (*.pdf)"), "pdf");
    // The first pattern of the first filter wins; a bare "*" has no extension and gives an empty
    // suffix.
    EXPECT_EQ(DefaultSuffixOfFilter("Images (*.png *.jpg);;All (*)"), "png");
    EXPECT_EQ(DefaultSuffixOfFilter("All files (*)"), "");
}
