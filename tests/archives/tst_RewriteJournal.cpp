// A card rewrite lands whole or not at all. A rewrite cut short at any byte, as a process killed
// or a power cut would leave it, is found by the next open or the next write, which leaves the
// whole new card (when the journal of the rewrite was complete) or the whole old one, never a mix.
// The cut is made by RecordFile's test seam; the lock of another workstation by hold_lock.

#include "archives/CardFile.h"
#include "archives/HistoryFile.h"
#include "tests/support/LockHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int Size = PassRecord::Size;
// Card 2 starts at byte 3581 of the file: a page of 4096 bytes ends 515 bytes into it, where a
// kill in the middle of the write tears it.
constexpr int PageEnd = 4096 - Size;
// The journal: 44 bytes of header (the position and the file it was written for), the card as it
// was, the new card, a 4-byte checksum.
constexpr int Header = 44;
constexpr int JournalSize = Header + 2 * Size + 4;

// A record of `tag` repeated: every byte tells which version it belongs to.
QByteArray record(const char* tag)
{
    QByteArray out;
    while (out.size() < Size)
        out += tag;
    out.truncate(Size);
    return out;
}

// A journal as a copy of the program that knows only the first format writes it: "IngrJnl1", the
// record size, the position, the old and the new record, the CRC-32 of all that.
QByteArray firstFormatJournal(qint64 position, const QByteArray& old, const QByteArray& record)
{
    QByteArray j("IngrJnl1");
    j += QByteArray(12, '\0');
    qToLittleEndian<quint32>(quint32(old.size()), j.data() + 8);
    qToLittleEndian<qint64>(position, j.data() + 12);
    j += old + record;
    quint32 crc = 0xFFFFFFFFu;
    for (char c : std::as_const(j)) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    j += QByteArray(4, '\0');
    qToLittleEndian<quint32>(~crc, j.data() + j.size() - 4);
    return j;
}

const QByteArray OldCard = record("old card 2 / ");
const QByteArray NewCard = record("NEW CARD 2 | ");

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes, qint64 offset = 0)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.seek(offset) && f.write(bytes) == bytes.size();
}

// Three cards in a fresh ProgramFolder; card 2 is the one rewritten.
struct Cards
{
    QTemporaryDir dir;
    QString path = dir.filePath(QLatin1StringView(CardFile::FileName));
    QByteArray before = record("card 1 . ") + OldCard + record("card 3 : ");
    QByteArray after = record("card 1 . ") + NewCard + record("card 3 : ");

    Cards() { writeBytes(path, before); }

    // The files of the folder other than the card file: a journal left behind.
    QStringList leftovers() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QLatin1StringView(CardFile::FileName));
        return names;
    }

    // Rewrites card 2 with the new card, cut short as `cut` says; the process then "dies": the
    // file is closed, which also lets go of its lock, and nothing else runs.
    bool cutRewrite(RecordFile::Stage stage, qint64 bytes)
    {
        RecordFile file(path, Size);
        if (!file.open())
            return false;
        RecordFile::cutForTesting = RecordFile::Cut{stage, bytes};
        const bool written = file.rewriteAt(2, NewCard.constData());
        RecordFile::cutForTesting.reset();
        return !written;
    }

    // The next program to open the file, as every user action does.
    bool reopen(LockWait wait = {})
    {
        RecordFile file(path, Size, std::move(wait));
        return file.open();
    }
};

} // namespace

class TestRewriteJournal : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { RecordFile::cutForTesting.reset(); }

    void cutRewriteIsWholeAtTheNextOpen_data();
    void cutRewriteIsWholeAtTheNextOpen();
    void cutReplayIsReplayedAgain();
    void damagedOrStaleJournal_data();
    void damagedOrStaleJournal();
    void nextWriterReplaysBeforeItsCheck();
    void linkPlantedAsTheJournalIsNotFollowed_data();
    void linkPlantedAsTheJournalIsNotFollowed();
    void firstFormatJournalIsStillCarriedOut();
    void journalOfAReplacedFileIsDropped_data();
    void journalOfAReplacedFileIsDropped();
    void journalBesideTheHistoryIsNeverApplied();
    void journalThatIsNoFile_data();
    void journalThatIsNoFile();
    void journalThatCannotBeRemovedIsNamed();
};

void TestRewriteJournal::cutRewriteIsWholeAtTheNextOpen_data()
{
    QTest::addColumn<bool>("inJournal");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("whole");

    // The journal: every field edge, then every 512 bytes. Only the complete journal means that
    // the in-place write may have begun: the new card; any shorter one, the old card.
    QList<int> journalCuts{0,
                           1,
                           7,
                           8,
                           11,
                           12,
                           19,
                           20,
                           27,
                           28,
                           35,
                           36,
                           43,
                           Header,
                           Header + 1,
                           Header + Size - 1,
                           Header + Size,
                           Header + Size + 1,
                           Header + 2 * Size - 1,
                           Header + 2 * Size,
                           JournalSize - 1,
                           JournalSize};
    for (int n = 512; n < JournalSize; n += 512)
        journalCuts << n;
    for (int n : journalCuts)
        QTest::addRow("journal cut after %d bytes", n) << true << n << (n == JournalSize);

    // The card in place, after its journal: always the new card. PageEnd is where a kill tears it.
    QList<int> inPlaceCuts{0, 1, 2, PageEnd - 1, PageEnd, PageEnd + 1, Size - 1, Size};
    for (int n = 256; n < Size; n += 256)
        inPlaceCuts << n;
    for (int n : inPlaceCuts)
        QTest::addRow("in-place write cut after %d bytes", n) << false << n << true;
}

void TestRewriteJournal::cutRewriteIsWholeAtTheNextOpen()
{
    QFETCH(bool, inJournal);
    QFETCH(int, bytes);
    QFETCH(bool, whole);

    Cards cards;
    QVERIFY(cards.cutRewrite(inJournal ? RecordFile::Stage::Journal : RecordFile::Stage::InPlace, bytes));
    QVERIFY(cards.reopen());
    const QByteArray now = bytesOf(cards.path);
    QVERIFY2(now == cards.before || now == cards.after, "card 2 is torn, or another card was touched");
    QCOMPARE(now == cards.after, whole);
    QCOMPARE(cards.leftovers(), QStringList());
}

// The replay itself killed halfway: the journal stays, and the open after replays it again.
void TestRewriteJournal::cutReplayIsReplayedAgain()
{
    Cards cards;
    QVERIFY(cards.cutRewrite(RecordFile::Stage::InPlace, PageEnd));
    RecordFile::cutForTesting = RecordFile::Cut{RecordFile::Stage::InPlace, 100};
    QVERIFY(cards.reopen());
    QVERIFY(!RecordFile::cutForTesting); // the open did replay, and was cut
    QCOMPARE(cards.leftovers().size(), 1);
    QVERIFY(cards.reopen());
    QCOMPARE(bytesOf(cards.path), cards.after);
    QCOMPARE(cards.leftovers(), QStringList());
}

void TestRewriteJournal::damagedOrStaleJournal_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("expected"); // the card file afterwards: "old", "new" or "as left"

    // The journal as a kill right after it left it: the in-place write has not begun.
    QTest::newRow("journal whole") << QString() << u"new"_s;
    // Torn journals: the in-place write never began, so the old card stands.
    QTest::newRow("a byte of the new card changed") << u"flip"_s << u"old"_s;
    QTest::newRow("its end never written (zeros)") << u"zeros"_s << u"old"_s;
    QTest::newRow("empty journal") << u"empty"_s << u"old"_s;
    QTest::newRow("bytes after its end") << u"longer"_s << u"old"_s;
    // The card file shortened outside the program since: the card is no longer there.
    QTest::newRow("position beyond the file") << u"shortened"_s << u"as left"_s;
    // A workstation running an older copy, which knows nothing of journals, rewrote the card since:
    // its card stands.
    QTest::newRow("card rewritten since by an older copy") << u"rewritten"_s << u"as left"_s;
}

void TestRewriteJournal::damagedOrStaleJournal()
{
    QFETCH(QString, damage);
    QFETCH(QString, expected);

    Cards cards;
    QVERIFY(cards.cutRewrite(RecordFile::Stage::InPlace, 0));
    QCOMPARE(cards.leftovers().size(), 1);
    const QString journal = cards.dir.filePath(cards.leftovers().first());
    QCOMPARE(bytesOf(journal).size(), JournalSize);

    if (damage == u"flip") {
        QByteArray j = bytesOf(journal);
        j[Header + Size + 1000] = char(j[Header + Size + 1000] ^ 0x20);
        QVERIFY(writeBytes(journal, j));
    } else if (damage == u"zeros") {
        QVERIFY(writeBytes(journal, QByteArray(600, '\0'), JournalSize - 600));
    } else if (damage == u"empty") {
        QVERIFY(QFile::resize(journal, 0));
    } else if (damage == u"longer") {
        QVERIFY(writeBytes(journal, "!", JournalSize));
    } else if (damage == u"shortened") {
        QVERIFY(QFile::resize(cards.path, Size + 100));
    } else if (damage == u"rewritten") {
        QVERIFY(writeBytes(cards.path, record("third version of card 2 # "), Size));
    }
    const QByteArray left = bytesOf(cards.path);

    QVERIFY(cards.reopen());
    const QByteArray now = bytesOf(cards.path);
    if (expected == u"new")
        QCOMPARE(now, cards.after);
    else if (expected == u"old")
        QCOMPARE(now, cards.before);
    else
        QCOMPARE(now, left);
    QCOMPARE(cards.leftovers(), QStringList());
}

// A journal is touched only under the lock: while another workstation holds it, the journal may
// be that workstation's own write in progress, and the open leaves it. The next write, once it
// holds the lock, replays it before it checks the card it is asked to rewrite.
void TestRewriteJournal::nextWriterReplaysBeforeItsCheck()
{
    Cards cards;
    QVERIFY(cards.cutRewrite(RecordFile::Stage::InPlace, PageEnd));
    const QByteArray torn = bytesOf(cards.path);
    QVERIFY(torn != cards.before && torn != cards.after);

    RecordFile file(cards.path, Size, LockWait{100ms, {}, {}, {}});
    {
        LockHolder other(cards.path);
        QVERIFY(other.holds());
        QVERIFY(file.open());
        QCOMPARE(bytesOf(cards.path), torn);
        QCOMPARE(cards.leftovers().size(), 1);
    }
    // Rewritten only if card 2 is still the old card: the replay makes it the new one first.
    const QByteArray third = record("third version of card 2 # ");
    const auto written = file.rewriteAtIf(
        2, [](const char* current) { return QByteArray(current, Size) == OldCard; }, third.constData());
    QCOMPARE(written, std::optional<bool>(false));
    QCOMPARE(bytesOf(cards.path), cards.after);
    QCOMPARE(cards.leftovers(), QStringList());
    // And the next rewrite goes ahead as usual.
    QVERIFY(file.rewriteAt(2, third.constData()));
    QCOMPARE(bytesOf(cards.path).mid(Size, Size), third);
}

void TestRewriteJournal::linkPlantedAsTheJournalIsNotFollowed_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("to a file outside the folder") << true;
    QTest::newRow("to a name outside the folder where no file is yet") << false;
}

// A symbolic link planted where the journal goes is never written through, nor read as a journal:
// it is removed, and the rewrite writes a journal of its own.
void TestRewriteJournal::linkPlantedAsTheJournalIsNotFollowed()
{
    QFETCH(bool, targetExists);
    Cards cards;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"precious"_s);
    if (targetExists)
        QVERIFY(writeBytes(target, "not a journal"));
    RecordFile file(cards.path, Size);
    QVERIFY(QFile::link(target, file.journalPath()));

    QVERIFY(file.open());
    QVERIFY(file.rewriteAt(2, NewCard.constData()));
    QCOMPARE(bytesOf(cards.path), cards.after);
    QCOMPARE(cards.leftovers(), QStringList());
    QCOMPARE(QFileInfo::exists(target), targetExists);
    if (targetExists)
        QCOMPARE(bytesOf(target), QByteArray("not a journal"));
}

// Another workstation running an older copy left the journal of its unfinished rewrite: it is
// carried out as that copy would, by the record alone.
void TestRewriteJournal::firstFormatJournalIsStillCarriedOut()
{
    Cards cards;
    QVERIFY(writeBytes(cards.path, NewCard.left(PageEnd), Size)); // torn in place
    RecordFile file(cards.path, Size);
    QVERIFY(writeBytes(file.journalPath(), firstFormatJournal(2, OldCard, NewCard)));
    QVERIFY(cards.reopen());
    QCOMPARE(bytesOf(cards.path), cards.after);
    QCOMPARE(cards.leftovers(), QStringList());
}

void TestRewriteJournal::journalOfAReplacedFileIsDropped_data()
{
    QTest::addColumn<QString>("restore");
    QTest::addColumn<bool>("replayed");
    // The backup copied beside the file and renamed over it, as a file manager or `cp` to a new
    // name and `mv` do: another inode.
    QTest::newRow("backup renamed into place") << u"rename"_s << false;
    // Copied over the file (`cp` keeps the inode), from a day when the file held fewer cards.
    QTest::newRow("shorter backup copied over the file") << u"copy shorter"_s << false;
    // Copied over the file with as many cards, card 2 as it was before the rewrite: nothing tells
    // it from the file the rewrite was cut on, and the rewrite is carried out.
    QTest::newRow("backup of the same size copied over the file") << u"copy same size"_s << true;
}

// A journal left by a cut rewrite, then the card file restored from a backup: the journal was
// written for another file and is dropped, the backup's cards stand.
void TestRewriteJournal::journalOfAReplacedFileIsDropped()
{
    QFETCH(QString, restore);
    QFETCH(bool, replayed);
    Cards cards;
    const QByteArray fourth = record("card 4 ; ");
    if (restore != u"copy same size")
        QVERIFY(writeBytes(cards.path, fourth, 3 * Size));
    QVERIFY(cards.cutRewrite(RecordFile::Stage::InPlace, PageEnd));
    QCOMPARE(cards.leftovers().size(), 1);

    const QByteArray backup = cards.before;
    if (restore == u"rename") {
        const QString copy = cards.dir.filePath(u"copia"_s);
        QVERIFY(writeBytes(copy, backup));
        QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(cards.path).constData()) == 0);
    } else {
        QFile f(cards.path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(backup), backup.size());
    }
    QVERIFY(cards.reopen());
    QCOMPARE(bytesOf(cards.path), replayed ? cards.after : backup);
    QCOMPARE(cards.leftovers(), QStringList());
}

// The history is only appended and keeps no journal: one planted beside it, whose old record is
// the history's own, never rewrites a record, neither at the open nor at an append.
void TestRewriteJournal::journalBesideTheHistoryIsNeverApplied()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString path = folder + QLatin1StringView(HistoryFile::FileName);
    constexpr int HSize = HistoryRecord::Size;
    const auto historyRecord = [](const char* tag) {
        QByteArray out;
        while (out.size() < HSize)
            out += tag;
        out.truncate(HSize);
        return out;
    };
    const QByteArray history = historyRecord("return 1 ") + historyRecord("return 2 ") + historyRecord("return 3 ");
    QVERIFY(writeBytes(path, history));
    const QString journal = path + u".journal"_s;
    const QByteArray planted = firstFormatJournal(2, historyRecord("return 2 "), historyRecord("FORGED "));
    QVERIFY(writeBytes(journal, planted));

    HistoryFile file(folder);
    QVERIFY(file.open());
    QCOMPARE(bytesOf(path), history);
    QCOMPARE(file.append(HistoryRecord{}), std::optional<qint64>(4));
    QCOMPARE(bytesOf(path).left(3 * HSize), history);
    // Not the history's own: left where it is.
    QCOMPARE(bytesOf(journal), planted);
    // Nor does the history rewrite records.
    QVERIFY(!file.raw().rewriteAt(2, historyRecord("FORGED ").constData()));
    QCOMPARE(bytesOf(path).left(3 * HSize), history);
}

void TestRewriteJournal::journalThatIsNoFile_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("writes"); // whether the rewrite then goes ahead
    QTest::newRow("a FIFO") << u"fifo"_s << true;
    QTest::newRow("an empty folder") << u"folder"_s << true;
    QTest::newRow("a folder holding a file") << u"full folder"_s << false;
}

// Something that is no file where the journal goes: never waited on (a FIFO would block the open
// for good), removed when it can be (a FIFO, an empty folder), and otherwise every write fails
// with a reason that names it, the cards untouched.
void TestRewriteJournal::journalThatIsNoFile()
{
    QFETCH(QString, entry);
    QFETCH(bool, writes);
    Cards cards;
    RecordFile file(cards.path, Size);
    const QByteArray name = QFile::encodeName(file.journalPath());
    if (entry == u"fifo") {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else {
        QVERIFY(QDir().mkdir(file.journalPath()));
        if (entry == u"full folder")
            QVERIFY(writeBytes(file.journalPath() + u"/somebody's"_s, "keep"));
    }

    QVERIFY(file.open());
    QCOMPARE(file.rewriteAt(2, NewCard.constData()), writes);
    if (writes) {
        QCOMPARE(bytesOf(cards.path), cards.after);
        QCOMPARE(cards.leftovers(), QStringList());
        QVERIFY(!QFileInfo::exists(file.journalPath()));
    } else {
        QCOMPARE(bytesOf(cards.path), cards.before);
        QVERIFY2(file.errorString().contains(file.journalPath()), qPrintable(file.errorString()));
        QVERIFY2(file.errorString().contains(u"cartella"_s), qPrintable(file.errorString()));
        QCOMPARE(bytesOf(file.journalPath() + u"/somebody's"_s), QByteArray("keep"));
    }
}

// A journal that cannot be removed (made immutable) stops every write until someone removes it:
// the reason says which file, not a vague lack of permissions.
void TestRewriteJournal::journalThatCannotBeRemovedIsNamed()
{
    Cards cards;
    QVERIFY(cards.cutRewrite(RecordFile::Stage::InPlace, 0));
    RecordFile file(cards.path, Size);
    if (QProcess::execute(u"chattr"_s, {u"+i"_s, file.journalPath()}) != 0)
        QSKIP("chattr +i is not available here (a root user and a file system that has it)");
    QVERIFY(file.open());
    const bool written = file.rewriteAt(2, record("third version of card 2 # ").constData());
    const QString said = file.errorString();
    QProcess::execute(u"chattr"_s, {u"-i"_s, file.journalPath()});
    QVERIFY(!written);
    QVERIFY2(said.contains(file.journalPath()) && said.contains(u"non si può togliere"_s), qPrintable(said));
    // Once removed, writes go ahead; the journal's rewrite was carried out already.
    QVERIFY(file.rewriteAt(2, NewCard.constData()));
    QCOMPARE(bytesOf(cards.path), cards.after);
}

QTEST_GUILESS_MAIN(TestRewriteJournal)
#include "tst_RewriteJournal.moc"
