#pragma once

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <mutex>
#include <vector>

#include "ModelController.h"
#include "RecordingTracker.h"
#include "model/PagesModel.h"

// Readable failure messages for the signal log.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}
inline void PrintTo(const QStringList& lines, std::ostream* out) {
    *out << "\n  " << lines.join("\n  ").toStdString();
}
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << "x" << size.height();
}

// A registry over the real engine bridge, attached to a real QML engine, with every signal it
// sends written to one ordered log ("documentOpened <local path>", "TrackError 2", ...).
class RegistryTest : public ::testing::Test {
protected:
    RegistryTest();
    ~RegistryTest() override;

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Where the getting-started document lives in these tests.
    QString GettingStartedFolder() const { return Path("GettingStarted3/"); }
    static QUrl Url(const QString& path) { return QUrl::fromLocalFile(path); }
    // Each waits until the registry has taken every opening asked for.
    void Open(const QString& path, const QString& method = "MENU");
    void WaitForOpenings();
    void OpenAll(const QStringList& paths);
    // Waits until the registry has taken every action asked for that waits for the engine (new
    // and merged documents, merge checks, page copies and pastes).
    void WaitForActions();
    // Waits until every save request asked for has been answered.
    bool SavesAnswered();
    // The copy of the current document for the tool windows, once written; empty when none.
    QUrl TempCopyOfCurrent();
    // Each asks, waits, and gives the registry's answer.
    QVariantMap CheckMergeFile(const QString& path);
    QVariantList MergeFiles(const QList<QUrl>& files, const QString& tempDocPath = "",
                            const QString& destMergePath = "");
    QImage DocumentPreview(const QString& path);
    // Whether the page model of the document is published under its root-context name.
    bool Published(const QString& key) const;
    int PageCount(const QString& key);
    Kestrix::PDF::PagesModel* Model(const QString& key);
    // The width in points of each page of the open document, as the engine has it.
    // Once the page operations of every open document have finished.
    QList<int> PageWidths(const QString& key);
    void PagesSettled();
    std::vector<RecordingTracker::Event> FileOpenedEvents() const;

    // The save dialog answers these in turn: a path, or "" for Cancel. A dialog beyond them
    // fails the test. Where each dialog started is kept in saveDialogStarts.
    QStringList saveDialogAnswers;
    QStringList saveDialogStarts;

    QStringList log;
    boost::intrusive_ptr<RecordingTracker> tracker;
    QQmlApplicationEngine qml;
    std::unique_ptr<Kestrix::PDF::ModelController> registry;

private:
    void Record();
    QTemporaryDir m_dir;
};
