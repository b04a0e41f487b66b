#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

// Opens the files of the data folder as what they must be, plain files: never through a symbolic
// link planted in their place (a write would land in the file it points to), never blocking on a
// pipe or a device (open() on a FIFO waits for a writer for good), and never a folder. Every
// reading or read-write open of a data file in the archives goes through here; the whole-file
// writers refuse links on their own.
namespace SafeOpen {

enum class Access
{
    Read,
    // Reading and writing a file that is there.
    ReadWrite,
    // Reading and writing; the file is created empty when nothing is there.
    ReadWriteCreate,
};

// What is at a path, the path itself and not what a link there points to.
enum class Kind
{
    Missing,
    Regular,
    Link,
    Folder,
    Pipe,
    Device,
    Socket,
    Other,
};
Kind kindOf(const QString& path);

// Why a file of kind `kind` at `path` is not a data file, in the operator's words, naming the path:
// "… è un collegamento simbolico", "… non è un file regolare: è una cartella".
QString notRegular(const QString& path, Kind kind);

// Opens `path` into `file` (with `extraMode` added to the mode, e.g. QIODevice::Unbuffered) when it
// is a regular file, or creates it for ReadWriteCreate when nothing is there. False, with the
// reason naming the path in `error`, for a link, anything that is not a regular file, or a failure
// of the system. `created` tells whether this call made the file. On POSIX the file is opened from
// a descriptor: its fileName() is then empty, and its objectName() holds `path`.
bool open(QFile& file, const QString& path, Access access, QString* error = nullptr, bool* created = nullptr,
          int extraMode = 0);

// The whole content of a small regular file (a settings file, the password file): nothing, with the
// reason in `error`, when it is missing, a link, not a regular file, larger than `maxBytes`, or
// cannot be read. A missing file gives nothing with Kind::Missing in `kind`, so that a caller for
// whom an absent file is no error can tell.
std::optional<QByteArray> readSmallRegularFile(const QString& path, qint64 maxBytes, QString* error = nullptr,
                                               Kind* kind = nullptr);

} // namespace SafeOpen
