#include "app/DailyBackup.h"

#include "archives/CardFile.h"
#include "archives/Durable.h"
#include "archives/HistoryFile.h"
#include "archives/PasswordStore.h"
#include "archives/SafeOpen.h"
#include "archives/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

const QString DayFormat = u"yyyy-MM-dd"_s;

// A data file is read in blocks of whole records of about a megabyte, each under the file's shared
// lock taken for it alone: each record is read whole, and a write of another workstation waits for
// one block at most, not for the copy of a whole history.
constexpr qint64 BlockBytes = qint64(1) << 20;

// How much of an older copy of the history is compared with the history before it is taken as the
// start of it: its first block and its last ones, at the same places.
constexpr qint64 HeadCompared = qint64(64) << 10;
constexpr qint64 TailCompared = qint64(256) << 10;

struct Progress
{
    const std::function<void(qint64, qint64)>& tell;
    qint64 total = 0;
    qint64 done = 0;

    void add(qint64 bytes)
    {
        done += bytes;
        if (tell)
            tell(done, total);
    }
};

// One file of the day's copy, as it was found before anything was copied.
struct Job
{
    QString name;
    std::unique_ptr<RecordFile> records; // the card file or the history
    QByteArray content;                  // the password file, read whole
    qint64 size = 0;                     // the bytes of the data file to copy
    // The history: an older copy whose first `reused` bytes are those of the history.
    QString older;
    qint64 reused = 0;
    QString error;

    bool linksOlder() const { return reused > 0 && reused == size; }
    qint64 bytesToCopy() const { return records ? (linksOlder() ? 0 : size) : content.size(); }
};

// The day a folder of the Backup folder stands for; invalid for any other name.
QDate dayOf(const QString& name)
{
    const QDate day = QDate::fromString(name, DayFormat);
    return day.isValid() && day.toString(DayFormat) == name ? day : QDate();
}

// The day folders of the Backup folder up to `last`, newest first; links are not folders of ours.
QList<QDate> daysUpTo(const QString& backupFolder, const QDate& last)
{
    QList<QDate> days;
    const QFileInfoList entries = QDir(backupFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        // A link is not a folder of ours: removing "its" files would reach wherever it points.
        if (WholeFileWriter::isLink(entry.filePath()))
            continue;
        const QDate day = dayOf(entry.fileName());
        if (day.isValid() && day <= last)
            days.append(day);
    }
    std::sort(days.begin(), days.end(), std::greater<>());
    return days;
}

// Removes the day folders beyond the newest `keptDays` up to `today`. A copy of the history that
// a newer day links to keeps its data there: removing a day removes its names only.
QStringList rotate(const QString& backupFolder, const QDate& today, int keptDays)
{
    const QList<QDate> days = daysUpTo(backupFolder, today);
    QStringList removed;
    for (qsizetype i = keptDays; i < days.size(); ++i) {
        const QString name = days[i].toString(DayFormat);
        if (QDir(backupFolder + name).removeRecursively())
            removed.append(name);
    }
    return removed;
}

// Reads `size` bytes at `offset` of the data file in blocks under its shared lock, handing each to
// `take`.
bool readLocked(RecordFile& file, int recordSize, qint64 offset, qint64 size,
                const std::function<bool(const char*, qint64)>& take)
{
    const qint64 perBlock = qMax<qint64>(1, BlockBytes / recordSize) * recordSize;
    QByteArray block(qMin(perBlock, qMax<qint64>(size, 1)), Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        const qint64 want = qMin<qint64>(block.size(), size - done);
        if (file.readSharedAt(offset + done, block.data(), want) != want)
            return false;
        if (!take(block.constData(), want))
            return false;
        done += want;
    }
    return true;
}

// Whether the whole records of the older copy `older` are the start of the history: the history is
// only ever appended, so its bytes at the same places as the copy's first block and last blocks
// are compared (the copy's incomplete tail, if any, is left out: an append writes over it). A
// history changed by hand in the middle of the compared parts would pass unseen; one replaced, cut
// or restored does not. Returns the bytes that may be reused, 0 for none.
qint64 reusablePrefix(RecordFile& history, qint64 historySize, const QString& older)
{
    QFile copy;
    if (!SafeOpen::open(copy, older, SafeOpen::Access::Read))
        return 0;
    const qint64 records = (copy.size() / HistoryRecord::Size) * HistoryRecord::Size;
    if (records <= 0 || records > historySize)
        return 0;
    const auto same = [&](qint64 offset, qint64 size) {
        QByteArray mine(size, Qt::Uninitialized);
        if (!copy.seek(offset) || copy.read(mine.data(), size) != size)
            return false;
        return readLocked(history, HistoryRecord::Size, offset, size,
                          [&, at = qint64(0)](const char* bytes, qint64 n) mutable {
                              const bool equal = std::equal(bytes, bytes + n, mine.constData() + at);
                              at += n;
                              return equal;
                          });
    };
    const qint64 head = qMin(HeadCompared, records);
    const qint64 tail = qMin(TailCompared, records);
    return same(0, head) && same(records - tail, tail) ? records : 0;
}

// The newest copy of the history in a day folder before `today`.
QString newestOlderHistory(const QString& backupFolder, const QDate& today)
{
    for (const QDate& day : daysUpTo(backupFolder, today.addDays(-1))) {
        const QString path = backupFolder + day.toString(DayFormat) + u'/' + QLatin1StringView(HistoryFile::FileName);
        if (SafeOpen::kindOf(path) == SafeOpen::Kind::Regular)
            return path;
    }
    return QString();
}

// Finds what today's copy of `name` will be made of; false, with the reason in the job, when the
// data file cannot be read.
bool plan(Job& job, const QString& dataFolder, const QDate& today)
{
    const QString path = dataFolder + job.name;
    if (job.name == QLatin1StringView(PasswordStore::FileName)) {
        const auto content = SafeOpen::readSmallRegularFile(path, PasswordStore::MaxFileSize, &job.error);
        if (!content)
            return false;
        job.content = *content;
        return true;
    }
    const bool history = job.name == QLatin1StringView(HistoryFile::FileName);
    // Opened as every user action opens it: a rewrite left unfinished is carried out first.
    job.records = std::make_unique<RecordFile>(path, history ? HistoryRecord::Size : PassRecord::Size, LockWait{},
                                               history ? RecordFile::Use::AppendedOnly : RecordFile::Use::Rewritten);
    if (!job.records->open()) {
        job.error = job.records->errorString();
        return false;
    }
    job.size = job.records->byteSize();
    if (job.size < 0) {
        job.error = job.records->errorString();
        return false;
    }
    if (history) {
        job.older = newestOlderHistory(dataFolder + QLatin1StringView(DailyBackup::FolderName) + u'/', today);
        if (!job.older.isEmpty())
            job.reused = reusablePrefix(*job.records, job.size, job.older);
    }
    return true;
}

// Today's copy of an unchanged history: a second name of the older copy, which no one writes.
bool linkOlder(const Job& job, const QString& to)
{
    std::error_code error;
    std::filesystem::create_hard_link(QFileInfo(job.older).filesystemFilePath(), QFileInfo(to).filesystemFilePath(),
                                      error);
    return !error && Durable::syncFolder(QFileInfo(to).absolutePath());
}

// Copies the job into `to`; the copy becomes `to` only once every byte is on the disk.
bool copy(Job& job, const QString& to, const QString& confinedTo, Progress& progress)
{
    WholeFileWriter writer(to, confinedTo);
    const auto failed = [&] {
        job.error = writer.errorString().isEmpty() ? job.records ? job.records->errorString() : QString()
                                                   : writer.errorString();
        if (job.error.isEmpty())
            job.error = u"%1: copia non riuscita"_s.arg(QDir::toNativeSeparators(to));
        return false;
    };
    if (!writer.open())
        return failed();
    if (!job.records) {
        if (!writer.write(job.content))
            return failed();
        progress.add(job.content.size());
        return writer.commit() || failed();
    }
    qint64 from = 0;
    if (job.reused > 0) {
        QFile older;
        if (!SafeOpen::open(older, job.older, SafeOpen::Access::Read, &job.error))
            return false;
        if (!writer.copyFrom(older, 0, job.reused, [&](qint64 n) { progress.add(n); }))
            return failed();
        from = job.reused;
    }
    const int recordSize =
        job.name == QLatin1StringView(HistoryFile::FileName) ? HistoryRecord::Size : PassRecord::Size;
    const bool read = readLocked(*job.records, recordSize, from, job.size - from, [&](const char* bytes, qint64 n) {
        progress.add(n);
        return writer.write(QByteArrayView(bytes, n));
    });
    return (read && writer.commit()) || failed();
}

} // namespace

namespace DailyBackup {

QStringList fileNames()
{
    return {QLatin1StringView(CardFile::FileName), QLatin1StringView(HistoryFile::FileName),
            QLatin1StringView(PasswordStore::FileName)};
}

QString dayFolder(const QDate& day)
{
    return QLatin1StringView(FolderName) + u'/' + day.toString(DayFormat);
}

Outcome run(const QString& dataFolder, const QDate& today, int keptDays,
            const std::function<void(qint64, qint64)>& progress)
{
    Outcome outcome;
    const QString dayPath = dataFolder + dayFolder(today) + u'/';
    const auto fail = [&](const Job& job) {
        outcome.failed.append(job.name);
        outcome.reasons.append(job.error);
    };
    // What each copy is made of, first, so that the progress knows the bytes to copy in all.
    std::vector<Job> jobs;
    for (const QString& name : fileNames()) {
        if (SafeOpen::kindOf(dataFolder + name) == SafeOpen::Kind::Missing ||
            SafeOpen::kindOf(dayPath + name) == SafeOpen::Kind::Regular)
            continue;
        Job job;
        job.name = name;
        if (plan(job, dataFolder, today))
            jobs.push_back(std::move(job));
        else
            fail(job);
    }
    Progress told{progress};
    for (const Job& job : jobs)
        told.total += job.bytesToCopy();
    // Told at once, so that a window can show how much there is before the first block is read.
    if (progress && !jobs.empty())
        progress(0, told.total);
    bool folderReady = QFileInfo(dayPath).isDir();
    for (Job& job : jobs) {
        if (!folderReady)
            folderReady = QDir().mkpath(dayPath);
        const QString to = dayPath + job.name;
        // Every step stays inside the data folder: a link planted in Backup/ fails the copy.
        bool done = false;
        if (!folderReady)
            job.error = u"La cartella %1 non si può creare"_s.arg(QDir::toNativeSeparators(dayPath));
        else if (job.linksOlder() && !WholeFileWriter::passesThroughLink(dataFolder, to) && linkOlder(job, to))
            done = true;
        else {
            // A share without hard links: the older copy is copied instead.
            if (job.linksOlder())
                told.total += job.size;
            done = copy(job, to, dataFolder, told);
        }
        job.records.reset();
        if (done)
            outcome.copied.append(job.name);
        else
            fail(job);
    }
    // A day whose copies failed keeps the older days: they may be the only good copies left.
    if (outcome.failed.isEmpty())
        outcome.removed = rotate(dataFolder + QLatin1StringView(FolderName) + u'/', today, keptDays);
    return outcome;
}

} // namespace DailyBackup
