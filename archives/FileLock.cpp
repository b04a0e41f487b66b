#include "archives/FileLock.h"

#include <QDeadlineTimer>
#include <QFile>

#include <thread>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The lock covers one byte far beyond any real end of file: on Windows, where byte-range locks
// are mandatory, readers of the records are therefore never blocked. Every workstation locks
// the same byte, so they exclude one another's writes; a reader's shared lock on it excludes them
// too.
constexpr qint64 LockOffset = qint64(1) << 62;

#ifndef Q_OS_WIN
// The lock, of `type`, on the lock's byte, with `command` (F_OFD_SETLK or F_SETLK); never blocks.
int setLock(int fd, short type, int command)
{
    struct flock fl
    {
    };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(LockOffset);
    fl.l_len = 1;
    // Locks of open file descriptions need l_pid 0, as zeroed above.
    int rc;
    do {
        rc = ::fcntl(fd, command, &fl);
    } while (rc == -1 && errno == EINTR);
    return rc;
}
#endif

// How often a waiting write asks for the lock again. Record locks offer no wait with a time
// limit, so the wait is a series of attempts that never block.
constexpr std::chrono::milliseconds RetryInterval{25};

} // namespace

#if defined(F_OFD_SETLK)
const int FileLock::DefaultCommand = F_OFD_SETLK;
#elif defined(Q_OS_WIN)
const int FileLock::DefaultCommand = 0;
#else
const int FileLock::DefaultCommand = F_SETLK;
#endif

FileLock::FileLock(QFile& file, const LockWait& wait, Kind kind) : m_file(file), m_kind(kind)
{
    Attempt attempt = tryLock();
    if (attempt == Attempt::Busy) {
        // Another workstation is writing: wait for it, for a bounded time, and say so meanwhile.
        if (wait.waiting)
            wait.waiting(true);
        const QDeadlineTimer deadline(wait.limit);
        while (attempt == Attempt::Busy && !deadline.hasExpired()) {
            std::this_thread::sleep_for(
                std::min<std::chrono::nanoseconds>(RetryInterval, deadline.remainingTimeAsDuration()));
            attempt = tryLock();
        }
        if (wait.waiting)
            wait.waiting(false);
        if (attempt == Attempt::Busy && wait.gaveUp)
            wait.gaveUp();
    }
    // The write will go ahead unlocked: the screens warn that other workstations may overwrite it.
    if (m_unsupported && wait.unlocked)
        wait.unlocked();
}

FileLock::Attempt FileLock::tryLock()
{
    const int fd = m_file.handle();
    if (fd < 0)
        return Attempt::Failed;
    if (unsupportedForTesting) {
        m_unsupported = true;
        return Attempt::Failed;
    }
#ifdef Q_OS_WIN
    HANDLE h = HANDLE(_get_osfhandle(fd));
    OVERLAPPED ov{};
    ov.Offset = DWORD(LockOffset & 0xFFFFFFFF);
    ov.OffsetHigh = DWORD(LockOffset >> 32);
    const DWORD exclusive = m_kind == Kind::Write ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (LockFileEx(h, exclusive | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
        m_locked = true;
        return Attempt::Locked;
    }
    const DWORD err = GetLastError();
    if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING)
        return Attempt::Busy;
    m_unsupported = err == ERROR_NOT_SUPPORTED || err == ERROR_INVALID_FUNCTION;
    return Attempt::Failed;
#else
    int rc = setLock(fd, m_kind == Kind::Write ? F_WRLCK : F_RDLCK, m_command);
    if (rc != 0 && errno != EACCES && errno != EAGAIN && m_command != F_SETLK) {
        // No locks of open file descriptions here (an older kernel, a file system that refuses
        // them): the process's record locks, as every copy of the program took them before.
        m_command = F_SETLK;
        rc = setLock(fd, m_kind == Kind::Write ? F_WRLCK : F_RDLCK, m_command);
    }
    if (rc == 0) {
        m_locked = true;
        return Attempt::Locked;
    }
    if (errno == EACCES || errno == EAGAIN)
        return Attempt::Busy;
    m_unsupported = errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS;
    return Attempt::Failed;
#endif
}

bool FileLock::shareInstead()
{
    if (!m_locked || m_kind == Kind::Shared)
        return m_locked;
    const int fd = m_file.handle();
    if (fd < 0)
        return false;
#ifdef Q_OS_WIN
    // Windows has no conversion: the shared lock is taken beside the exclusive one, which then goes.
    HANDLE h = HANDLE(_get_osfhandle(fd));
    OVERLAPPED ov{};
    ov.Offset = DWORD(LockOffset & 0xFFFFFFFF);
    ov.OffsetHigh = DWORD(LockOffset >> 32);
    if (!LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov))
        return false;
    UnlockFileEx(h, 0, 1, 0, &ov);
#else
    // A new lock of another type on the same range replaces the one held, at once.
    if (setLock(fd, F_RDLCK, m_command) != 0)
        return false;
#endif
    m_kind = Kind::Shared;
    return true;
}

FileLock::~FileLock()
{
    unlock();
}

void FileLock::unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    const int fd = m_file.handle();
    if (fd < 0)
        return;
#ifdef Q_OS_WIN
    HANDLE h = HANDLE(_get_osfhandle(fd));
    OVERLAPPED ov{};
    ov.Offset = DWORD(LockOffset & 0xFFFFFFFF);
    ov.OffsetHigh = DWORD(LockOffset >> 32);
    UnlockFileEx(h, 0, 1, 0, &ov);
#else
    setLock(fd, F_UNLCK, m_command);
#endif
}
