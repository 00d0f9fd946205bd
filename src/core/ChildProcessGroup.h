#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvan {

// A helper program (LibreOffice) run in a process group of its own under a supervisor process,
// so that it and whatever it starts end together: on cancel, on a timeout, when the object goes,
// and when this program ends in any way, a kill -9 included. The supervisor is a child of this
// program that the kernel keeps informed: it holds the reading end of a pipe whose writing end
// only this program holds, so the pipe's end is this program's end; it is the "subreaper" of the
// helper's descendants, so a process the helper starts and leaves (soffice.bin) stays under it.
// When this program dies it kills them all and removes this program's work folders (see
// core/WorkFolder.h). The helper's standard input is empty; its output and errors are kept together.
class ChildProcessGroup {
public:
    ChildProcessGroup();
    ~ChildProcessGroup();
    ChildProcessGroup(const ChildProcessGroup &) = delete;
    ChildProcessGroup &operator=(const ChildProcessGroup &) = delete;

    // Starts the program as the leader of a new group; false when it could not be started
    // (errorString() says why).
    bool start(const QString &program, const QStringList &arguments);
    // True once the program has ended, waiting at most ms for it; reads its output meanwhile.
    bool waitForFinished(int ms);
    // Waits at most ms for more output (or the end); true when some came.
    bool waitForOutput(int ms);
    bool finished() const { return m_finished; }
    // Ended by itself with this code (not by a signal).
    bool exitedNormally() const;
    int exitCode() const;
    // Everything the program wrote so far, its errors included.
    QByteArray output() const { return m_output; }
    QString errorString() const { return m_error; }
    // Ends the whole group and whatever it started, and waits for the supervisor.
    void end();
    // The group's id while it may still run, else 0.
    qint64 groupId() const { return m_group; }
    // The supervisor's process while it runs (tests).
    qint64 supervisorId() const { return m_supervisor; }

    // Kills every group still registered; safe in a signal handler.
    static void killAllFromSignal() noexcept;
    // SIGTERM, SIGHUP and SIGQUIT kill the groups before the program ends as the signal would
    // end it (the window program; the command-line program has its own Ctrl+C handling).
    static void installTerminationCleanup();
    // How many groups this program still has registered (tests).
    static int registeredGroups();

private:
    // Reads what the supervisor and the program sent, waiting at most ms; false when nothing came.
    bool poll(int ms);
    void readStatus();
    void closeAll();

    qint64 m_group = 0;
    qint64 m_supervisor = 0;
    int m_alive = -1;  // the writing end this program holds; closing it ends the supervisor's work
    int m_status = -1; // what the supervisor reports: the program started, failed to start, ended
    int m_outputFd = -1;
    QByteArray m_output;
    QByteArray m_statusBytes;
    QString m_error;
    bool m_finished = false;
    int m_waitStatus = 0;
};

} // namespace korvan
