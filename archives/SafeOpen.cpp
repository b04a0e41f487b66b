#include "archives/SafeOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace SafeOpen {

namespace {

#ifdef Q_OS_UNIX
Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISLNK(mode))
        return Kind::Link;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Kind::Device;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    return Kind::Other;
}
#endif

QString systemError(const QString& path, int code)
{
    return u"%1: %2"_s.arg(QDir::toNativeSeparators(path), qt_error_string(code));
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

Kind kindOf(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st
    {
    };
    // Only what is surely not there is missing: a folder that cannot be searched hides what it holds.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Kind::Missing : Kind::Other;
    return kindOfMode(st.st_mode);
#else
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        return Kind::Link;
    if (!info.exists())
        return Kind::Missing;
    if (info.isDir())
        return Kind::Folder;
    return info.isFile() ? Kind::Regular : Kind::Other;
#endif
}

QString notRegular(const QString& path, Kind kind)
{
    const QString where = QDir::toNativeSeparators(path);
    switch (kind) {
    case Kind::Link:
        return u"%1 è un collegamento simbolico: il programma non lo segue"_s.arg(where);
    case Kind::Folder:
        return u"%1 non è un file regolare: è una cartella"_s.arg(where);
    case Kind::Pipe:
        return u"%1 non è un file regolare: è una pipe (FIFO)"_s.arg(where);
    case Kind::Device:
        return u"%1 non è un file regolare: è un dispositivo"_s.arg(where);
    case Kind::Socket:
        return u"%1 non è un file regolare: è un socket"_s.arg(where);
    case Kind::Missing:
        return u"%1 non esiste"_s.arg(where);
    case Kind::Regular:
    case Kind::Other:
        break;
    }
    return u"%1 non è un file regolare"_s.arg(where);
}

bool open(QFile& file, const QString& path, Access access, QString* error, bool* created, int extraMode)
{
    if (created)
        *created = false;
    const QIODevice::OpenMode mode =
        (access == Access::Read ? QIODevice::ReadOnly : QIODevice::ReadWrite) | QIODevice::OpenMode(extraMode);
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO or a device opens at once instead of waiting, and is refused below.
    // O_NOFOLLOW: a link in the file's place fails with ELOOP instead of being followed.
    const int base = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (access == Access::Read ? O_RDONLY : O_RDWR);
    int fd;
    do {
        fd = ::open(name.constData(), base);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == ENOENT && access == Access::ReadWriteCreate) {
        // Without O_EXCL: another workstation may create it at the same moment, and both then use
        // the same file. O_NOFOLLOW still refuses a dangling link planted meanwhile.
        do {
            fd = ::open(name.constData(), base | O_CREAT, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 && created)
            *created = true;
    }
    if (fd < 0) {
        const int code = errno;
        const Kind kind = kindOf(path);
        // ELOOP for a link, EISDIR for a folder opened for writing, ENXIO for a device with no
        // driver behind it: the kind says it better than the system's words.
        if (kind != Kind::Regular && kind != Kind::Missing && kind != Kind::Other)
            return fail(error, notRegular(path, kind));
        return fail(error, systemError(path, code));
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(error, systemError(path, code));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, notRegular(path, kindOfMode(st.st_mode)));
    }
    // Reads and writes of a regular file block as usual from here on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        const int code = errno;
        ::close(fd);
        return fail(error, systemError(path, code));
    }
    // Opened from the descriptor, the file has no name of its own: the path goes in its object name.
    file.setObjectName(path);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, u"%1: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return true;
#else
    // No FIFOs to block on here; links and anything but a plain file are refused by their kind.
    const Kind kind = kindOf(path);
    if (kind == Kind::Missing && access != Access::ReadWriteCreate)
        return fail(error, notRegular(path, kind));
    if (kind != Kind::Missing && kind != Kind::Regular)
        return fail(error, notRegular(path, kind));
    file.setFileName(path);
    if (!file.open(mode))
        return fail(error, u"%1: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
    if (created)
        *created = kind == Kind::Missing;
    return true;
#endif
}

std::optional<QByteArray> readSmallRegularFile(const QString& path, qint64 maxBytes, QString* error, Kind* kind)
{
    const Kind found = kindOf(path);
    if (kind)
        *kind = found;
    if (found == Kind::Missing) {
        fail(error, notRegular(path, found));
        return std::nullopt;
    }
    QFile file;
    if (!open(file, path, Access::Read, error))
        return std::nullopt;
    if (file.size() > maxBytes) {
        fail(error, u"%1 è troppo grande (%2 byte, al più %3)"_s.arg(QDir::toNativeSeparators(path))
                        .arg(file.size())
                        .arg(maxBytes));
        return std::nullopt;
    }
    // No further than the limit, should the file have grown since its size was taken.
    QByteArray content = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        fail(error, u"%1: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
        return std::nullopt;
    }
    if (content.size() > maxBytes) {
        fail(error, u"%1 è troppo grande (al più %2 byte)"_s.arg(QDir::toNativeSeparators(path)).arg(maxBytes));
        return std::nullopt;
    }
    return content;
}

} // namespace SafeOpen
