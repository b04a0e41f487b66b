#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>

class QFile;

// How a write waits while another workstation holds the lock of its file.
struct LockWait
{
    // The longest wait: then the write gives up as on any failure of the file.
    std::chrono::milliseconds limit{5000};
    // Told true when a wait begins and false when it ends, so that the screens can show it; not
    // told anything when the lock is free at once.
    std::function<void(bool waiting)> waiting;
    // Told when the file system offers no locks on the file and the write goes ahead unlocked, so
    // that the screens can warn that other workstations may overwrite it; told at every such
    // write (the screens decide how often to say it).
    std::function<void()> unlocked;
    // Told when the wait ran out while another workstation still held the lock: the write does
    // not go ahead, and the screens can say why.
    std::function<void()> gaveUp;
};

// Advisory whole-file lock held on an open data file (fcntl record lock on POSIX, LockFileEx on
// Windows): the write lock of a writer, or the shared (read) lock of a reader that must not see a
// write in progress, such as the daily copy; any number of shared locks are held at once, and
// they exclude the write lock. While another process holds a lock that excludes this one, waits as
// `wait` says and no longer: then the lock is not held (and not unsupported), so the write or the
// copy does not go ahead. Released by unlock() or the destructor.
// On Linux the lock belongs to the open file (a lock of the open file description, F_OFD_SETLK), not
// to the process: two handles of one file in one process exclude each other as two workstations
// do (the daily copy on a thread of its own and a save of the windows), and closing another handle
// of the file lets go of nothing. They exclude the process-wide record locks of other programs and
// older copies too; where the kernel lacks them, the process-wide record lock is taken instead.
// Some network shares do not support locks at all: the caller may then write unlocked rather than
// refuse all work, since a reception on such a share must still register its passes; the screens
// warn the operator that writes are not protected there.
class FileLock
{
public:
    enum class Kind
    {
        Write,
        Shared
    };

    explicit FileLock(QFile& file, const LockWait& wait = {}, Kind kind = Kind::Write);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isLocked() const { return m_locked; }
    // The file system does not offer locks on this file (not a failure of this attempt).
    bool isUnsupported() const { return m_unsupported; }
    // Locked, or locking is not offered here: either way the write may go ahead.
    bool mayWrite() const { return m_locked || m_unsupported; }
    void unlock();
    // Turns a held write lock into a shared one, with no moment unlocked in between on POSIX (a
    // writer elsewhere cannot slip in); false when it could not, the lock then as it was.
    bool shareInstead();

    // Test seam: every lock attempt answers as on a network share without locks (the program
    // never sets it).
    static inline bool unsupportedForTesting = false;

private:
    enum class Attempt
    {
        Locked,
        Busy,
        Failed
    };
    // One attempt that never blocks.
    Attempt tryLock();

    QFile& m_file;
    Kind m_kind;
    // The fcntl command that took the lock (POSIX only).
    int m_command = DefaultCommand;
    static const int DefaultCommand;
    bool m_locked = false;
    bool m_unsupported = false;
};
