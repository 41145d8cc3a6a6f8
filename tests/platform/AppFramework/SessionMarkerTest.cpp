/*
 * Checks that SessionMarker reports sessions whose process died, once, and leaves alone those
 * still running or ended normally. A crash needs a real second process, so OtherInstance forks one
 * that makes a marker and sleeps until it is killed. The child sends its session id back through a
 * pipe, and the tests look for that id in the marker folder and in the reported sessions.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "SessionMarker.h"

using Kestrix::App::SessionMarker;

namespace {

// Another instance of the program, as far as markers go: a forked process that marks its
// session and then waits until it is killed.
class OtherInstance {
public:
    explicit OtherInstance(const QString& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            auto* marker = new SessionMarker(folder);  // never destroyed: the process dies
            const std::string id = marker->Id();
            (void)!::write(ready[1], id.data(), id.size());
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char id[64] = {};
        // Blocks until the child has written its id, which it does after making its marker, so the
        // marker exists once this constructor returns. With the parent's write end closed, a child
        // that dies early gives 0 here instead of a hang, and the id stays empty.
        const ssize_t n = ::read(ready[0], id, sizeof id);
        ::close(ready[0]);
        if (n > 0) m_id.assign(id, size_t(n));
    }
    ~OtherInstance() { Kill(); }
    const std::string& Id() const { return m_id; }
    void Kill() {
        // Makes a second call harmless, as when the destructor follows an explicit Kill. Without
        // it, kill(-1, SIGKILL) would go to every process the user may signal.
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    std::string m_id;
};

TEST(SessionMarker, ReportsOnlyDeadSessionsAndEachOnce) {
    QTemporaryDir folder;
    OtherInstance other(folder.path());
    ASSERT_FALSE(other.Id().empty());

    {
        // The inner scope ends this session normally, so it adds nothing to the crash list checked
        // later.
        const SessionMarker second(folder.path());
        EXPECT_TRUE(second.CrashedSessions().empty()) << "the other instance still runs";
    }
    EXPECT_TRUE(QFile::exists(folder.filePath(QString::fromStdString(other.Id()) + ".running")))
        << "a running instance's marker is left alone";

    other.Kill();  // dies without ending normally
    const SessionMarker afterCrash(folder.path());
    EXPECT_EQ(afterCrash.CrashedSessions(), std::deque<std::string>{other.Id()});
    // afterCrash is still alive here, so this also checks that a live session of the same process
    // is not taken for a crashed one.
    const SessionMarker later(folder.path());
    EXPECT_TRUE(later.CrashedSessions().empty()) << "a crash is reported once";
}

TEST(SessionMarker, ANormalEndLeavesNothingToReport) {
    QTemporaryDir folder;
    { const SessionMarker ended(folder.path()); }
    // The marker's destructor has run at the end of the block above and must have removed its
    // file.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(SessionMarker(folder.path()).CrashedSessions().empty());
}

}  // namespace
