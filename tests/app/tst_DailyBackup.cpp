// The daily copy of the data files: whole, byte for byte, once a day, the last seven days kept,
// and a failed copy that leaves nothing half-written. QtCore and QtTest only.
#include "app/DailyBackup.h"

#include "archives/CardFile.h"
#include "archives/HistoryFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LockHolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QDate Today(2025, 3, 7);

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), content.size());
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(QRandomGenerator::global()->generate());
    return bytes;
}

QString fixture(const QString& name)
{
    return QStringLiteral(INGRESSARIO_FIXTURES) + u'/' + name;
}

// A record of `size` bytes made of `tag` repeated: every byte tells which record it belongs to.
QByteArray tagged(const QByteArray& tag, int size)
{
    QByteArray out;
    while (out.size() < size)
        out += tag;
    out.truncate(size);
    return out;
}

// A history of `count` records, each different.
QByteArray historyOf(int count, const char* kind = "return")
{
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += tagged(QByteArray(kind) + ' ' + QByteArray::number(i) + " / ", HistoryRecord::Size);
    return out;
}

quint64 inodeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

QStringList dayFolders(const QString& folder)
{
    return QDir(folder + u"Backup"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Every entry under `folder`, to show that nothing (a temporary file) was left behind.
QStringList everything(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class tst_DailyBackup : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data; // the data folder, with a trailing separator

    QString dayPath(const QDate& day = Today) const { return m_data + DailyBackup::dayFolder(day) + u'/'; }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_data = m_dir->path() + u'/';
    }

    void copiesAreByteIdentical_data()
    {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("an installation's files")
            << contentOf(fixture(u"Schedario_Pass.pro"_s)) << contentOf(fixture(u"Storico_Operazioni.pro"_s))
            << contentOf(fixture(u"unins000.dll"_s));
        // Copied in blocks: several of them, the last one short.
        QTest::newRow("a history of several megabytes")
            << randomBytes(3581 * 7) << randomBytes(3 * 1024 * 1024 + 761) << contentOf(fixture(u"unins000.dll"_s));
        QTest::newRow("empty files") << QByteArray() << QByteArray() << QByteArray();
    }
    void copiesAreByteIdentical()
    {
        QFETCH(QByteArray, card);
        QFETCH(QByteArray, history);
        QFETCH(QByteArray, password);
        write(m_data + u"Schedario_Pass.pro"_s, card);
        write(m_data + u"Storico_Operazioni.pro"_s, history);
        write(m_data + u"unins000.dll"_s, password);
        // The attachments are left out.
        write(m_data + u"Documenti_Allegati/contratto.pdf"_s, "%PDF");

        const DailyBackup::Outcome outcome = DailyBackup::run(m_data, Today);

        QCOMPARE(outcome.failed, QStringList());
        QCOMPARE(outcome.copied,
                 (QStringList{u"Schedario_Pass.pro"_s, u"Storico_Operazioni.pro"_s, u"unins000.dll"_s}));
        QCOMPARE(dayFolders(m_data), QStringList{u"2025-03-07"_s});
        QCOMPARE(everything(dayPath()),
                 (QStringList{u"Schedario_Pass.pro"_s, u"Storico_Operazioni.pro"_s, u"unins000.dll"_s}));
        QVERIFY(contentOf(dayPath() + u"Schedario_Pass.pro"_s) == card);
        QVERIFY(contentOf(dayPath() + u"Storico_Operazioni.pro"_s) == history);
        QVERIFY(contentOf(dayPath() + u"unins000.dll"_s) == password);
        // The data files themselves are as they were.
        QVERIFY(contentOf(m_data + u"Storico_Operazioni.pro"_s) == history);
    }

    // The day keeps the state of its first start: a later start copies nothing, a missing file
    // is copied once it exists, and the next day gets a folder of its own.
    void onceADay()
    {
        write(m_data + u"Schedario_Pass.pro"_s, "cards of the morning");
        write(m_data + u"unins000.dll"_s, "password");
        QCOMPARE(DailyBackup::run(m_data, Today).copied, (QStringList{u"Schedario_Pass.pro"_s, u"unins000.dll"_s}));

        write(m_data + u"Schedario_Pass.pro"_s, "cards of the afternoon");
        const DailyBackup::Outcome second = DailyBackup::run(m_data, Today);
        QCOMPARE(second.copied, QStringList());
        QCOMPARE(second.failed, QStringList());
        QCOMPARE(contentOf(dayPath() + u"Schedario_Pass.pro"_s), "cards of the morning");

        write(m_data + u"Storico_Operazioni.pro"_s, "first return");
        QCOMPARE(DailyBackup::run(m_data, Today).copied, QStringList{u"Storico_Operazioni.pro"_s});

        QCOMPARE(DailyBackup::run(m_data, Today.addDays(1)).copied.size(), 3);
        QCOMPARE(contentOf(dayPath(Today.addDays(1)) + u"Schedario_Pass.pro"_s), "cards of the afternoon");
        QCOMPARE(dayFolders(m_data), (QStringList{u"2025-03-07"_s, u"2025-03-08"_s}));
    }

    void nothingToCopyMakesNoFolder()
    {
        const DailyBackup::Outcome outcome = DailyBackup::run(m_data, Today);
        QCOMPARE(outcome.copied, QStringList());
        QCOMPARE(outcome.failed, QStringList());
        QVERIFY(!QFileInfo::exists(m_data + u"Backup"_s));
    }

    // The newest seven days up to today are kept, whatever the gaps between them (weekends,
    // holidays); anything else in the Backup folder is not the program's and stays.
    void rotationKeepsTheLastSevenDays()
    {
        write(m_data + u"unins000.dll"_s, "password");
        const QStringList older{u"2024-12-24"_s, u"2025-02-27"_s, u"2025-02-28"_s, u"2025-03-03"_s,
                                u"2025-03-04"_s, u"2025-03-05"_s, u"2025-03-06"_s, u"2025-03-01"_s};
        for (const QString& day : older)
            write(m_data + u"Backup/"_s + day + u"/unins000.dll"_s, "older");
        const QStringList foreign{u"2025-03-31"_s, u"copia manuale"_s, u"2025-3-1"_s, u"2025-02-30"_s};
        for (const QString& name : foreign)
            write(m_data + u"Backup/"_s + name + u"/unins000.dll"_s, "not ours");
        write(m_data + u"Backup/LEGGIMI.txt"_s, "notes");

        const DailyBackup::Outcome outcome = DailyBackup::run(m_data, Today);

        QCOMPARE(outcome.copied, QStringList{u"unins000.dll"_s});
        QCOMPARE(outcome.removed, (QStringList{u"2025-02-27"_s, u"2024-12-24"_s}));
        QCOMPARE(dayFolders(m_data), (QStringList{u"2025-02-28"_s, u"2025-02-30"_s, u"2025-03-01"_s, u"2025-03-03"_s,
                                                  u"2025-03-04"_s, u"2025-03-05"_s, u"2025-03-06"_s, u"2025-03-07"_s,
                                                  u"2025-03-31"_s, u"2025-3-1"_s, u"copia manuale"_s}));
        QVERIFY(QFileInfo::exists(m_data + u"Backup/LEGGIMI.txt"_s));

        // A second start that day removes nothing more.
        QCOMPARE(DailyBackup::run(m_data, Today).removed, QStringList());
    }

    // A day folder that is a link is not the program's: removing it would empty the folder it
    // points to.
    void rotationLeavesLinksAlone()
    {
        QTemporaryDir elsewhere;
        write(elsewhere.filePath(u"precious.txt"_s), "keep me");
        write(m_data + u"unins000.dll"_s, "password");
        for (int i = 1; i <= 7; ++i)
            write(dayPath(Today.addDays(-i)) + u"unins000.dll"_s, "older");
        QVERIFY(QFile::link(elsewhere.path(), m_data + u"Backup/2025-01-01"_s));

        const DailyBackup::Outcome outcome = DailyBackup::run(m_data, Today);

        QCOMPARE(outcome.removed, QStringList{u"2025-02-28"_s});
        QCOMPARE(contentOf(elsewhere.filePath(u"precious.txt"_s)), "keep me");
    }

    // A copy that cannot be written whole (a full disk) leaves no file, not a cut one, and no
    // temporary file; the other files are still copied, the older days are all kept, and the
    // next start tries again.
    void failedCopyLeavesNothingHalfWritten()
    {
        const QByteArray card = randomBytes(64 * 1024);
        write(m_data + u"Schedario_Pass.pro"_s, card);
        write(m_data + u"unins000.dll"_s, "password");
        for (int i = 1; i <= 7; ++i)
            write(dayPath(Today.addDays(-i)) + u"unins000.dll"_s, "older");

        DailyBackup::Outcome outcome;
        {
            FileSizeLimit full(16 * 1024);
            QVERIFY(full.isActive());
            outcome = DailyBackup::run(m_data, Today);
        }
        QCOMPARE(outcome.failed, QStringList{u"Schedario_Pass.pro"_s});
        QCOMPARE(outcome.copied, QStringList{u"unins000.dll"_s});
        QCOMPARE(outcome.removed, QStringList());
        QCOMPARE(everything(dayPath()), QStringList{u"unins000.dll"_s});
        QCOMPARE(dayFolders(m_data).size(), 8);

        const DailyBackup::Outcome retry = DailyBackup::run(m_data, Today);
        QCOMPARE(retry.copied, QStringList{u"Schedario_Pass.pro"_s});
        QVERIFY(contentOf(dayPath() + u"Schedario_Pass.pro"_s) == card);
        QCOMPARE(retry.removed, QStringList{u"2025-02-28"_s});
    }

    // The day's folder cannot be made at all (a file named Backup is in the way): every copy
    // fails, and nothing else is touched.
    void noFolderForTheDay()
    {
        write(m_data + u"Schedario_Pass.pro"_s, "cards");
        write(m_data + u"unins000.dll"_s, "password");
        write(m_data + u"Backup"_s, "in the way");

        const DailyBackup::Outcome outcome = DailyBackup::run(m_data, Today);

        QCOMPARE(outcome.failed, (QStringList{u"Schedario_Pass.pro"_s, u"unins000.dll"_s}));
        QCOMPARE(outcome.copied, QStringList());
        QCOMPARE(contentOf(m_data + u"Backup"_s), "in the way");
        QCOMPARE(contentOf(m_data + u"Schedario_Pass.pro"_s), "cards");
    }

    // A rewrite of a card killed in the middle, then the first start of the next day: the copy
    // holds the new card whole (the card file's journal is carried out first), never the torn one.
    void tornCardIsCopiedWhole_data()
    {
        QTest::addColumn<bool>("whileWaiting");
        QTest::newRow("killed before the start") << false;
        // Another workstation holds the lock, in the middle of its rewrite, when the copy begins;
        // it is killed while the copy waits for the lock: its journal is carried out all the same.
        QTest::newRow("killed while the copy waits for its lock") << true;
    }

    // A rewrite of a card killed in the middle, then the first start of the next day: the copy
    // holds the new card whole (the card file's journal is carried out first), never the torn one.
    void tornCardIsCopiedWhole()
    {
        QFETCH(bool, whileWaiting);
        const int size = PassRecord::Size;
        const QByteArray oldCard = tagged("old card 2 / ", size);
        const QByteArray newCard = tagged("NEW CARD 2 | ", size);
        const QByteArray before = tagged("card 1 . ", size) + oldCard + tagged("card 3 : ", size);
        const QByteArray after = tagged("card 1 . ", size) + newCard + tagged("card 3 : ", size);
        const QString cards = m_data + QLatin1StringView(CardFile::FileName);
        write(cards, before);
        RecordFile file(cards, size);
        {
            QVERIFY(file.open());
            // Killed 515 bytes into card 2, where a page of the disk ends.
            RecordFile::cutForTesting = RecordFile::Cut{RecordFile::Stage::InPlace, 4096 - size};
            QVERIFY(!file.rewriteAt(2, newCard.constData()));
            RecordFile::cutForTesting.reset();
            file.close();
        }
        const QByteArray torn = contentOf(cards);
        QVERIFY(torn != before && torn != after);

        std::unique_ptr<LockHolder> other;
        std::thread killed;
        if (whileWaiting) {
            // The journal is not there yet when the copy starts: the rewrite is "in progress".
            const QByteArray journal = contentOf(file.journalPath());
            QVERIFY(QFile::remove(file.journalPath()));
            other = std::make_unique<LockHolder>(cards, 600);
            QVERIFY(other->holds());
            killed = std::thread([journal, path = file.journalPath()] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                QFile f(path);
                if (f.open(QIODevice::WriteOnly))
                    f.write(journal);
            });
        }
        const DailyBackup::Outcome outcome = DailyBackup::run(m_data, Today);
        if (killed.joinable())
            killed.join();

        QCOMPARE(outcome.copied, QStringList{u"Schedario_Pass.pro"_s});
        QVERIFY(contentOf(dayPath() + u"Schedario_Pass.pro"_s) == after);
        QVERIFY(contentOf(cards) == after);
    }

    void copyWaitsForAWriteInProgress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("card file") << u"Schedario_Pass.pro"_s;
        QTest::newRow("history") << u"Storico_Operazioni.pro"_s;
    }

    // Another workstation holds the write lock of a data file, in the middle of a write: the copy
    // waits for it to finish (the shared lock), then copies.
    void copyWaitsForAWriteInProgress()
    {
        QFETCH(QString, name);
        const QByteArray content = name == u"Storico_Operazioni.pro"_s ? historyOf(5) : tagged("card", 3 * 3581);
        write(m_data + name, content);
        LockHolder other(m_data + name, 600);
        QVERIFY(other.holds());
        QElapsedTimer clock;
        clock.start();
        const DailyBackup::Outcome outcome = DailyBackup::run(m_data, Today);
        const qint64 waited = clock.elapsed();
        QCOMPARE(outcome.copied, QStringList{name});
        QVERIFY2(waited >= 400, qPrintable(QString::number(waited)));
        QVERIFY(contentOf(dayPath() + name) == content);
    }

    void historyCopyStartsFromTheOlderCopy_data()
    {
        QTest::addColumn<QByteArray>("older");   // the history's copy of the day before
        QTest::addColumn<QByteArray>("history"); // the history today
        QTest::addColumn<bool>("reused");        // whether the older copy is taken as its start
        const QByteArray history = historyOf(3000);
        QTest::newRow("records appended since") << history.left(2990 * HistoryRecord::Size) << history << true;
        QTest::newRow("unchanged") << history << history << true;
        // An append killed halfway leaves an incomplete tail, which the next append writes over.
        QTest::newRow("older copy with an incomplete tail")
            << history.left(2990 * HistoryRecord::Size) + QByteArray(300, 'x') << history << true;
        QTest::newRow("history replaced since") << historyOf(2990, "other") << history << false;
        QTest::newRow("history cut since") << history << history.left(2000 * HistoryRecord::Size) << false;
        QTest::newRow("history restored, its last records differing")
            << history.left(2990 * HistoryRecord::Size)
            << history.left(2980 * HistoryRecord::Size) + historyOf(20, "new") << false;
    }

    // The history is only appended: a copy of the day before whose records are the start of
    // today's history is taken as the start of today's copy, and only the records added since are
    // read from the history (a hard link when none were). Otherwise the history is copied whole.
    // Either way the copy is the history byte for byte.
    void historyCopyStartsFromTheOlderCopy()
    {
        QFETCH(QByteArray, older);
        QFETCH(QByteArray, history);
        QFETCH(bool, reused);
        const QString name = u"Storico_Operazioni.pro"_s;
        const QDate yesterday = Today.addDays(-1);
        write(dayPath(yesterday) + name, older);
        write(dayPath(Today.addDays(-2)) + name, "an even older copy");
        write(m_data + name, history);

        qint64 read = 0;
        RecordFile::readObserver = [&](qint64 bytes) { read += bytes; };
        const DailyBackup::Outcome outcome = DailyBackup::run(m_data, Today);
        RecordFile::readObserver = nullptr;

        QCOMPARE(outcome.copied, QStringList{name});
        QVERIFY(contentOf(dayPath() + name) == history);
        QVERIFY(contentOf(dayPath(yesterday) + name) == older);
        if (reused) {
            // The start and the end of the older copy compared, and the new records.
            QVERIFY2(read > 0 && read < history.size() / 4, qPrintable(QString::number(read)));
        } else {
            QCOMPARE(read >= history.size(), true);
        }
        QCOMPARE(inodeOf(dayPath() + name) == inodeOf(dayPath(yesterday) + name), older == history);

        // Removing the older days leaves today's copy whole, linked or not.
        QCOMPARE(DailyBackup::run(m_data, Today, 1).removed, (QStringList{u"2025-03-06"_s, u"2025-03-05"_s}));
        QVERIFY(contentOf(dayPath() + name) == history);
    }

    // The progress is told the bytes copied and the bytes to copy, ending with all of them; a
    // history taken from an older copy counts the bytes put into today's copy.
    void progressCountsTheBytes()
    {
        write(m_data + u"Schedario_Pass.pro"_s, tagged("card", 5 * 3581));
        write(m_data + u"Storico_Operazioni.pro"_s, historyOf(2000));
        write(m_data + u"unins000.dll"_s, "[Accesso]\r\nValore=x\r\n");
        write(dayPath(Today.addDays(-1)) + u"Storico_Operazioni.pro"_s, historyOf(1990));
        QList<std::pair<qint64, qint64>> told;
        DailyBackup::run(m_data, Today, DailyBackup::KeptDays, [&](qint64 done, qint64 total) {
            told.append({done, total});
        });
        const qint64 total = 5 * 3581 + 2000 * HistoryRecord::Size + 21;
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.last(), (std::pair<qint64, qint64>{total, total}));
        for (qsizetype i = 1; i < told.size(); ++i)
            QVERIFY(told[i].first >= told[i - 1].first && told[i].second == total);
    }

    void fileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Schedario_Pass.pro", "Storico_Operazioni.pro", "unins000.dll"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // A FIFO in a data file's place is never opened to wait on: its copy fails, saying what it is,
    // and the other files are copied.
    void fileThatIsNoFile()
    {
        QFETCH(QString, name);
        for (const QString& other : DailyBackup::fileNames())
            if (other != name)
                write(m_data + other, "");
        QCOMPARE(::mkfifo(QFile::encodeName(m_data + name).constData(), 0600), 0);

        const DailyBackup::Outcome outcome = DailyBackup::run(m_data, Today);

        QCOMPARE(outcome.failed, QStringList{name});
        QCOMPARE(outcome.copied.size(), 2);
        QCOMPARE(outcome.reasons.size(), 1);
        QVERIFY2(outcome.reasons.first().contains(m_data + name) && outcome.reasons.first().contains(u"FIFO"_s),
                 qPrintable(outcome.reasons.first()));
    }
};

QTEST_GUILESS_MAIN(tst_DailyBackup)
#include "tst_DailyBackup.moc"
