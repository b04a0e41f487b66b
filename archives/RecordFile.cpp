#include "archives/RecordFile.h"

#include "archives/Durable.h"
#include "archives/FileLock.h"
#include "archives/SafeOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Sequential reads go in blocks of about one megabyte, whole records each.
constexpr qint64 BlockBytes = qint64(1) << 20;

// Reads the whole records from `first` to `last` from `file` and hands each to `visit`, in order;
// false when a read fails or the file ends before `last`.
bool readRecords(QFile& file, int recordSize, qint64 first, qint64 last,
                 const std::function<bool(qint64, const char*)>& visit)
{
    if (last < first)
        return true;
    if (!file.seek((first - 1) * recordSize))
        return false;
    // No larger than the range: a list of a few cards need not allocate a whole block. Left
    // uninitialised: the reads fill what is visited.
    const qint64 total = last - first + 1;
    const qint64 perBlock = qMax<qint64>(1, qMin(BlockBytes / recordSize, total));
    const auto block = std::make_unique_for_overwrite<char[]>(size_t(perBlock * recordSize));
    qint64 position = first;
    while (position <= last) {
        const qint64 records = qMin(perBlock, last - position + 1);
        const qint64 bytes = records * recordSize;
        qint64 got = 0;
        while (got < bytes) {
            const qint64 n = file.read(block.get() + got, bytes - got);
            if (n <= 0)
                return false;
            got += n;
        }
        if (RecordFile::readObserver) {
            // Told one read at a time, whichever thread it came from.
            static QBasicMutex observing;
            const QMutexLocker lock(&observing);
            RecordFile::readObserver(bytes);
        }
        for (qint64 i = 0; i < records; ++i, ++position) {
            if (!visit(position, block.get() + i * recordSize))
                return true;
        }
    }
    return true;
}

enum class Written
{
    Whole,
    Failed,
    Cut
};

// Writes all `size` bytes at the current position, unless the test seam cuts this write short.
Written writeAll(QFile& file, const char* data, qint64 size, RecordFile::Stage stage)
{
    auto& cut = RecordFile::cutForTesting;
    if (cut && cut->stage == stage) {
        const qint64 part = qBound<qint64>(0, cut->bytes, size);
        cut.reset();
        if (part > 0)
            file.write(data, part);
        return Written::Cut;
    }
    return file.write(data, size) == size ? Written::Whole : Written::Failed;
}

// The journal of a rewrite, little-endian:
//     0  8 bytes  "IngrJnl2"
//     8  4 bytes  record size
//    12  8 bytes  1-based position
//    20  8 bytes  device of the file it was written for
//    28  8 bytes  inode of that file
//    36  8 bytes  size of that file when it was written
//    44  the record as it was, then the new record
//   end  4 bytes  CRC-32 of everything before it
// Older copies of the program write "IngrJnl1": the same without the three fields of the file, its
// records from byte 20 on.
constexpr char JournalMagic1[8] = {'I', 'n', 'g', 'r', 'J', 'n', 'l', '1'};
constexpr char JournalMagic2[8] = {'I', 'n', 'g', 'r', 'J', 'n', 'l', '2'};
constexpr qsizetype JournalHeader1 = 20;
constexpr qsizetype JournalHeader2 = 44;

qsizetype journalSize(qsizetype header, int recordSize)
{
    return header + 2 * qsizetype(recordSize) + 4;
}

// CRC-32 (IEEE 802.3), bit by bit: a journal is a few kilobytes.
quint32 crc32(const char* data, qsizetype size)
{
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= quint8(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Which file a journal was written for: a file put in its place (a backup restored by a copy and a
// rename, a file brought from elsewhere) has another inode; one copied over it keeps the inode, and
// is told by its size or, failing that, by the record at the journal's place.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
};

std::optional<FileIdentity> identityOf(QFile& file)
{
#ifdef Q_OS_UNIX
    struct stat st
    {
    };
    if (::fstat(file.handle(), &st) != 0)
        return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size)};
#else
    // No inode to compare here: the size and the record decide.
    const qint64 size = file.size();
    if (size < 0)
        return std::nullopt;
    return FileIdentity{0, 0, size};
#endif
}

QByteArray journalEntry(qint64 position, const FileIdentity& file, const char* old, const char* record, int recordSize)
{
    QByteArray out(journalSize(JournalHeader2, recordSize), '\0');
    char* p = out.data();
    std::memcpy(p, JournalMagic2, sizeof JournalMagic2);
    qToLittleEndian<quint32>(quint32(recordSize), p + 8);
    qToLittleEndian<qint64>(position, p + 12);
    qToLittleEndian<quint64>(file.device, p + 20);
    qToLittleEndian<quint64>(file.inode, p + 28);
    qToLittleEndian<qint64>(file.size, p + 36);
    std::memcpy(p + JournalHeader2, old, size_t(recordSize));
    std::memcpy(p + JournalHeader2 + recordSize, record, size_t(recordSize));
    const qsizetype body = out.size() - 4;
    qToLittleEndian<quint32>(crc32(p, body), p + body);
    return out;
}

struct JournalEntry
{
    qint64 position;
    const char* old;
    const char* record;
    // The file it was written for; none in a journal of the first format.
    std::optional<FileIdentity> file;
};

// The entry of a whole journal of either format; nothing for a torn or foreign one.
std::optional<JournalEntry> parseJournal(const QByteArray& bytes, int recordSize)
{
    const char* p = bytes.constData();
    const bool second = bytes.size() == journalSize(JournalHeader2, recordSize) &&
                        std::memcmp(p, JournalMagic2, sizeof JournalMagic2) == 0;
    const bool first = bytes.size() == journalSize(JournalHeader1, recordSize) &&
                       std::memcmp(p, JournalMagic1, sizeof JournalMagic1) == 0;
    if (!first && !second)
        return std::nullopt;
    const qsizetype body = bytes.size() - 4;
    if (qFromLittleEndian<quint32>(p + 8) != quint32(recordSize) ||
        qFromLittleEndian<quint32>(p + body) != crc32(p, body))
        return std::nullopt;
    const qsizetype header = second ? JournalHeader2 : JournalHeader1;
    JournalEntry entry{qFromLittleEndian<qint64>(p + 12), p + header, p + header + recordSize, std::nullopt};
    if (second)
        entry.file = FileIdentity{qFromLittleEndian<quint64>(p + 20), qFromLittleEndian<quint64>(p + 28),
                                  qFromLittleEndian<qint64>(p + 36)};
    return entry;
}

// Every byte is the old record's or the new one's: the record as a rewrite from one to the other
// may leave it, at any moment and however the disk orders its writes.
bool isMixOf(const char* current, const char* old, const char* record, int size)
{
    for (int i = 0; i < size; ++i)
        if (current[i] != old[i] && current[i] != record[i])
            return false;
    return true;
}

} // namespace

RecordFile::RecordFile(QString path, int recordSize, LockWait wait, Use use)
    : m_path(std::move(path)), m_folder(QFileInfo(m_path).absolutePath()), m_recordSize(recordSize),
      m_wait(std::move(wait)), m_use(use)
{
}

bool RecordFile::fail(const QString& why)
{
    m_error = why;
    return false;
}

RecordFile::~RecordFile()
{
    close();
}

bool RecordFile::open()
{
    close();
    m_error.clear();
    // ReadWrite creates a missing file and never truncates an existing one; a link, a folder, a
    // pipe or a device in its place is refused, never followed nor waited on.
    auto file = std::make_unique<QFile>();
    bool created = false;
    if (!SafeOpen::open(*file, m_path, SafeOpen::Access::ReadWriteCreate, &m_error, &created, QIODevice::Unbuffered))
        return false;
    m_file = std::move(file);
    // A file just created stays in its folder after a power cut, with the records written to it.
    if (created)
        Durable::syncFolder(m_folder);
    // A rewrite left unfinished is carried out before this action reads. While another
    // workstation holds the lock, the journal may be its rewrite in progress: it is left alone,
    // and the next write here carries it out if it is still there.
    if (m_use == Use::Rewritten && SafeOpen::kindOf(journalPath()) != SafeOpen::Kind::Missing) {
        FileLock lock(*m_file, m_wait);
        if (lock.mayWrite())
            replayJournal();
    }
    return true;
}

void RecordFile::close()
{
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
}

bool RecordFile::isOpen() const
{
    return m_file != nullptr;
}

qint64 RecordFile::byteSize() const
{
    return m_file ? m_file->size() : -1;
}

qint64 RecordFile::readSharedAt(qint64 offset, char* out, qint64 size)
{
    if (!m_file || offset < 0 || size < 0)
        return -1;
    m_error.clear();
    // A journal means a rewrite left unfinished: the write lock, to carry it out, then turned into
    // the shared one with no moment unlocked in between. A writer killed while this read waited for
    // the shared lock leaves one too: found once the lock is held, it is carried out the same way.
    const auto journalFound = [&] {
        return m_use == Use::Rewritten && SafeOpen::kindOf(journalPath()) != SafeOpen::Kind::Missing;
    };
    std::optional<FileLock> lock;
    for (int attempt = 0; attempt < 2 && !lock; ++attempt) {
        if (journalFound()) {
            lock.emplace(*m_file, m_wait);
            if (!lock->mayWrite() || !replayJournal() || (lock->isLocked() && !lock->shareInstead()))
                return -1;
        } else {
            lock.emplace(*m_file, m_wait, FileLock::Kind::Shared);
            if (!lock->mayWrite())
                return -1;
            if (journalFound())
                lock.reset();
        }
    }
    if (!lock)
        return -1;
    if (!m_file->seek(offset))
        return -1;
    qint64 got = 0;
    while (got < size) {
        const qint64 n = m_file->read(out + got, size - got);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    if (readObserver)
        readObserver(got);
    return got;
}

qint64 RecordFile::count() const
{
    if (!m_file)
        return -1;
    const qint64 size = m_file->size();
    return size < 0 ? -1 : size / m_recordSize;
}

bool RecordFile::readAt(qint64 position, char* out)
{
    if (!m_file || position < 1 || position > count())
        return false;
    if (!m_file->seek((position - 1) * m_recordSize))
        return false;
    const bool read = m_file->read(out, m_recordSize) == m_recordSize;
    if (read && readObserver)
        readObserver(m_recordSize);
    return read;
}

bool RecordFile::readInOrder(const std::function<bool(qint64, const char*)>& visit)
{
    const qint64 total = count();
    if (total < 0)
        return false;
    return readRange(1, total, visit);
}

bool RecordFile::readRange(qint64 first, qint64 last, const std::function<bool(qint64, const char*)>& visit)
{
    if (!m_file || first < 1)
        return false;
    return readRecords(*m_file, m_recordSize, first, last, visit);
}

int RecordFile::partsFor(qint64 records)
{
    // Below this, a thread and a file handle cost more than the reading they would share.
    constexpr qint64 FewRecords = 4096;
    return records < FewRecords ? 1 : qBound(1, int(std::thread::hardware_concurrency()), MostParts);
}

qint64 RecordFile::firstOfPart(qint64 first, qint64 last, int parts, int part)
{
    return first + qMax<qint64>(0, last - first + 1) * part / parts;
}

int RecordFile::readRangeInParts(qint64 first, qint64 last, int parts,
                                 const std::function<bool(int part, qint64 position, const char* record)>& visit)
{
    if (!m_file || first < 1)
        return 0;
    parts = qMax(1, parts);
    const auto firstOf = [&](int part) { return firstOfPart(first, last, parts, part); };
    const auto readPart = [&](QFile& file, int part) {
        return readRecords(file, m_recordSize, firstOf(part), firstOf(part + 1) - 1,
                           [&](qint64 position, const char* record) { return visit(part, position, record); });
    };
    // Every part but the first on a thread of its own, through a read handle of its own (a file
    // position is not to be shared); a part whose handle or thread cannot be had waits for this
    // thread.
    struct Helper
    {
        QFile file;
        std::thread thread;
        bool read = false;
    };
    std::vector<std::unique_ptr<Helper>> helpers;
    for (int part = 1; part < parts; ++part) {
        auto& h = *helpers.emplace_back(std::make_unique<Helper>());
        // Opened as the main handle was: a link or a pipe put in the file's place meanwhile is
        // refused, and the part is read through the main handle instead.
        if (firstOf(part + 1) == firstOf(part) || !SafeOpen::open(h.file, m_path, SafeOpen::Access::Read))
            continue;
        try {
            h.thread = std::thread([&h, &readPart, part] { h.read = readPart(h.file, part); });
        } catch (const std::system_error&) {
            h.file.close();
        }
    }
    int failed = readPart(*m_file, 0) ? parts : 0;
    for (int part = 1; part < parts; ++part) {
        Helper& h = *helpers[size_t(part - 1)];
        if (h.thread.joinable())
            h.thread.join();
        else
            h.read = readPart(*m_file, part);
        if (!h.read && failed == parts)
            failed = part;
    }
    return failed;
}

bool RecordFile::rewriteAt(qint64 position, const char* record)
{
    return rewriteAtIf(
               position, [](const char*) { return true; }, record)
        .value_or(false);
}

std::optional<bool> RecordFile::rewriteAtIf(qint64 position, const std::function<bool(const char*)>& stillValid,
                                            const char* record)
{
    if (!m_file)
        return std::nullopt;
    m_error.clear();
    // Only a file with a journal is rewritten: an appended-only one has none to land a rewrite
    // whole.
    if (m_use != Use::Rewritten) {
        fail(u"%1 si può solo allungare: i suoi record non si riscrivono"_s.arg(QDir::toNativeSeparators(m_path)));
        return std::nullopt;
    }
    FileLock lock(*m_file, m_wait);
    if (!lock.mayWrite() || !replayJournal())
        return std::nullopt;
    const std::optional<FileIdentity> identity = identityOf(*m_file);
    if (!identity)
        return std::nullopt;
    std::vector<char> current(static_cast<size_t>(m_recordSize));
    if (!readAt(position, current.data()))
        return std::nullopt;
    if (!stillValid(current.data()))
        return false;

    // The journal, on the disk with its entry in the folder before the record is touched.
    {
        const QByteArray entry = journalEntry(position, *identity, current.data(), record, m_recordSize);
        // A new file, never an existing one nor through a link planted in its place (any journal
        // there was replayed and removed above).
        QFile journal(journalPath());
        if (!journal.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            fail(u"Il giornale delle modifiche %1 non si può creare: %2"_s.arg(QDir::toNativeSeparators(journalPath()),
                                                                               journal.errorString()));
            return std::nullopt;
        }
        const Written written = writeAll(journal, entry.constData(), entry.size(), Stage::Journal);
        if (written == Written::Cut)
            return std::nullopt;
        const bool synced = written == Written::Whole && Durable::syncFile(journal);
        journal.close();
        if (!synced || !Durable::syncFolder(m_folder)) {
            // The record was not touched: a journal of it would only be dropped later.
            removeJournal();
            return std::nullopt;
        }
    }
    // The record in place. Should this fail halfway, the journal stays and the next write or open
    // writes the new record whole.
    if (!m_file->seek((position - 1) * m_recordSize) ||
        writeAll(*m_file, record, m_recordSize, Stage::InPlace) != Written::Whole || !Durable::syncData(*m_file))
        return std::nullopt;
    // Done: a journal left behind by a failed removal would only find the new record in place.
    removeJournal();
    return true;
}

std::optional<qint64> RecordFile::append(const std::function<void(qint64, char*)>& prepare)
{
    if (!m_file)
        return std::nullopt;
    m_error.clear();
    FileLock lock(*m_file, m_wait);
    if (!lock.mayWrite() || !replayJournal())
        return std::nullopt;
    const qint64 n = count();
    if (n < 0)
        return std::nullopt;
    std::vector<char> record(static_cast<size_t>(m_recordSize));
    prepare(n + 1, record.data());
    // Over an incomplete tail, if any: it was never a record. An append killed halfway leaves
    // such a tail, which no reader counts: an append needs no journal.
    if (!m_file->seek(n * m_recordSize) || m_file->write(record.data(), m_recordSize) != m_recordSize ||
        !Durable::syncData(*m_file))
        return std::nullopt;
    return n + 1;
}

bool RecordFile::replayJournal()
{
    // A file only appended keeps no journal: whatever lies beside it is not its own.
    if (m_use != Use::Rewritten)
        return true;
    const QString path = journalPath();
    switch (const SafeOpen::Kind kind = SafeOpen::kindOf(path)) {
    case SafeOpen::Kind::Missing:
        return true;
    case SafeOpen::Kind::Regular:
        break;
    case SafeOpen::Kind::Folder:
        // Only an empty one goes: what a folder holds is somebody's, and the write stops, saying so.
        if (QDir().rmdir(path))
            return Durable::syncFolder(m_folder);
        return fail(SafeOpen::notRegular(path, kind) + u": va tolta perché si possa salvare"_s);
    default:
        // A link, a pipe, a device: never written by a rewrite, so removed unread (never followed,
        // never waited on).
        return removeJournal();
    }
    QFile journal;
    QString why;
    if (!SafeOpen::open(journal, path, SafeOpen::Access::Read, &why)) {
        // Replaced by something else since it was looked at: judged again at the next write.
        return fail(why);
    }
    // One byte more than a journal holds: a longer file is no journal of ours.
    const QByteArray bytes = journal.read(journalSize(JournalHeader2, m_recordSize) + 1);
    journal.close();
    const qint64 n = count();
    const std::optional<FileIdentity> identity = identityOf(*m_file);
    if (n < 0 || !identity)
        return false;
    const auto entry = parseJournal(bytes, m_recordSize);
    // A torn journal: its rewrite never began in place, the old record stands. A position beyond
    // the file: the file was replaced or cut since, and the record is no longer there. Another
    // device or inode: the journal was written for another file (a backup copied and renamed into
    // place, or the journal came from elsewhere). A shorter file: a file only grows, so an older
    // copy was put over this one (a restore that kept the inode).
    const bool forThisFile =
        entry && entry->position >= 1 && entry->position <= n &&
        (!entry->file || (entry->file->device == identity->device && entry->file->inode == identity->inode &&
                          identity->size >= entry->file->size));
    if (forThisFile) {
        std::vector<char> current(static_cast<size_t>(m_recordSize));
        if (!readAt(entry->position, current.data()))
            return false;
        // Anything else than the old record, the new one or a mix of the two was written since by
        // a workstation that knows nothing of journals: its record stands.
        if (std::memcmp(current.data(), entry->record, size_t(m_recordSize)) != 0 &&
            isMixOf(current.data(), entry->old, entry->record, m_recordSize)) {
            if (!m_file->seek((entry->position - 1) * m_recordSize) ||
                writeAll(*m_file, entry->record, m_recordSize, Stage::InPlace) != Written::Whole ||
                !Durable::syncData(*m_file))
                return false;
        }
    }
    return removeJournal();
}

bool RecordFile::removeJournal()
{
    QFile journal(journalPath());
    if (!journal.remove()) {
        if (SafeOpen::kindOf(journalPath()) != SafeOpen::Kind::Missing)
            return fail(u"Il giornale delle modifiche %1 non si può togliere: %2"_s.arg(
                QDir::toNativeSeparators(journalPath()), journal.errorString()));
    }
    return Durable::syncFolder(m_folder);
}

QString RecordFile::errorString() const
{
    if (!m_error.isEmpty())
        return m_error;
    return m_file ? m_file->errorString() : QString();
}
