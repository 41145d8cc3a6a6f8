
/*
 * Calls the slots that receive page model errors and checks the texts and file names that the
 * registry sends on. No document is needed.
 */
#include "Fixtures.h"
#include "RegistryFixture.h"

using namespace RegistryFixtures;

TEST_F(RegistryTest, PageModelErrorsReachQmlWithTheFileNamedAsOnDisk) {
    // In a URL, # starts a fragment and ? a query, so a path parsed as a URL would lose its end.
    const QString odd = Path("#1 draft?.pdf");
    // Shortened in the message to its first 30 characters, three dots and the last three
    // characters, "png".
    const QString longName = Path("a-very-long-file-name-that-exceeds-forty-characters.png");
    // Slots are found by name at run time, so a renamed slot or changed argument type shows up
    // here as a missing log line, not as a build error.
    QMetaObject::invokeMethod(&registry->Features().pageModelRelays, "onAppendError",
                              Q_ARG(QString, odd));
    QMetaObject::invokeMethod(&registry->Features().pageModelRelays, "onFileExistsError",
                              Q_ARG(QString, longName), Q_ARG(QUrl, Url(Path("out.png"))),
                              Q_ARG(int, 2));
    QMetaObject::invokeMethod(&registry->Features().pageModelRelays, "onUnsupportedFormatError",
                              Q_ARG(QString, odd), Q_ARG(QString, "Unsupported image"));
    QMetaObject::invokeMethod(&registry->Features().pageModelRelays, "onUnknownError");
    QMetaObject::invokeMethod(&registry->Features().pageModelRelays, "onFileSaveError");

    EXPECT_EQ(log, QStringList({
                       "appendError " + odd,
                       "fileExistsError a-very-long-file-name-that-exc...png already exists " +
                           Path("out.png") + " 2",
                       "documentOpenFailed " + odd + " Unsupported image",
                       "errorDialogRequested An error has occurred while processing the file.",
                       "TrackError 4",
                       "errorDialogRequested Can't save changes to this file.\nTry to save to "
                       "another\nfile or folder.",
                   }));
}
