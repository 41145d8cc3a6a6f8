/*
 * Carries SIGTERM and SIGINT from the handler to the event loop through a socket pair: the handler
 * writes the signal number as one byte, the notifier wakes the loop, and readPending emits
 * Received there, outside the handler's restrictions. The pair is file-wide since a plain handler
 * gets no object to reach it through.
 */
#include "TerminationSignals.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace Kestrix::PDF {

namespace {
int g_pipe[2] = {-1, -1};  // written by the handler, read on the event loop

// Only async-signal-safe calls in here.
void onSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    (void)!::write(g_pipe[0], &number, 1);
    errno = savedErrno;
}
}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        PLOG(ERROR) << "Termination signals cannot be handled";
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &m_previousTerm);
    ::sigaction(SIGINT, &action, &m_previousInt);
}

TerminationSignals::~TerminationSignals() {
    // No notifier means that no handler was installed. Otherwise the old handlers return before
    // the pair is closed, as onSignal writes to it.
    if (!m_notifier) return;
    ::sigaction(SIGTERM, &m_previousTerm, nullptr);
    ::sigaction(SIGINT, &m_previousInt, nullptr);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readPending() {
    unsigned char number = 0;
    while (::read(g_pipe[1], &number, 1) == 1) emit Received(number);
}

}  // namespace Kestrix::PDF
