// Times the daily backup on the files of a folder (gen_fixtures writes them): the first day's copy,
// the next day's after a few returns were added to the history, and a day with no change.
//     backup_bench <folder> [records added]
// The folder's Backup/ is emptied first.
#include "app/DailyBackup.h"

#include "archives/HistoryFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 2) {
        out << "usage: backup_bench <folder> [records added]\n";
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath() + u'/';
    const int added = args.size() > 2 ? args[2].toInt() : 5;
    QDir(folder + QLatin1StringView(DailyBackup::FolderName)).removeRecursively();

    const QDate first(2026, 12, 7);
    const auto day = [&](const QDate& date, const char* what) {
        qint64 total = 0;
        // What is read from the data files themselves: over a share, what crosses the network.
        qint64 read = 0;
        RecordFile::readObserver = [&](qint64 bytes) { read += bytes; };
        QElapsedTimer clock;
        clock.start();
        const DailyBackup::Outcome outcome =
            DailyBackup::run(folder, date, DailyBackup::KeptDays, [&](qint64, qint64 t) { total = t; });
        const qint64 ms = clock.elapsed();
        RecordFile::readObserver = nullptr;
        out << what << ": " << ms << " ms, " << total << " bytes written, " << read
            << " bytes read from the data files, copied " << outcome.copied.join(u", ")
            << (outcome.failed.isEmpty() ? QString() : u"; FAILED "_s + outcome.failed.join(u", ")) << "\n";
        out.flush();
        return outcome.failed.isEmpty();
    };
    if (!day(first, "first day (everything copied)"))
        return 1;
    HistoryFile history(folder);
    if (!history.open())
        return 1;
    for (int i = 0; i < added; ++i) {
        HistoryRecord r;
        r.Codice = u"BENCH-%1"_s.arg(i);
        if (!history.append(r))
            return 1;
    }
    history.close();
    if (!day(first.addDays(1), "next day, records added to the history"))
        return 1;
    return day(first.addDays(2), "a day with no change") ? 0 : 1;
}
