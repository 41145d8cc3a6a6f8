#pragma once

#include <QObject>
#include <csignal>

class QSocketNotifier;

namespace Kestrix::PDF {

// SIGTERM (logout, shutdown) and SIGINT (Ctrl+C in a terminal) become the signal `Received` on
// the event loop, so the program can end by its normal road and keep its settings; a crash
// handler would otherwise take them for crashes. One instance at a time; the previous
// handlers come back when it is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void Received(int signalNumber);

private:
    void readPending();

    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousInt {};
};

}  // namespace Kestrix::PDF
