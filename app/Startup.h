#pragma once

#include "history/HistoryQuery.h"
#include "shell/AppContext.h"
#include "shell/QtSeams.h"

#include <QObject>

#include <atomic>
#include <thread>

class QTranslator;

namespace DataFolder {
struct Placement;
}

// The start-up of a run, shared by main and the start-up benchmark, so both create the program
// the same way.

// Application name, version and icon, the Italian locale and Qt's Italian translation (kept in
// `translator`): the copy beside the executable first, so that a copied program folder speaks
// Italian on a machine without Qt's translations, then Qt's own. The program's own translation of
// the few texts of the toolkit's dialogs that Qt's lacks fills the gaps.
void prepareApplication(QTranslator& translator);

// The desktop's seams, as the program uses them.
struct DesktopSeams
{
    QtMessages messages;
    QtShell shell;
    QtFileDialogs fileDialogs;
    QtPrinters printers{messages};
    SystemClock clock;
    // What the history queries of the run learnt of the history file.
    HistoryQuery::Index historyIndex;

    // Fills the context with these seams and the given ProgramFolder.
    void install(AppContext& ctx, const QString& programFolder);
};

// What the start options ask of the data folder.
struct FolderChecks
{
    // An empty data folder named by the option or the configuration is meant as a new archive.
    bool newArchive = false;
    // A check run (--verifica): a folder that cannot be written, or a password file that cannot
    // be read, fails the start instead of being only told.
    bool strict = false;
};

// Makes the data folder ready before any window exists and before anything is written to it: the
// folder itself and the program's files the screens open from it. A named folder that holds no
// archive is taken only when the operator confirms that a new archive is meant (it is more often
// a share that did not mount); a folder that cannot be read ends the start, one that cannot be
// written is told as a warning. A failure to place a file is told as a warning and the start goes
// on; false, after a message, when the start must end.
bool openDataFolder(AppContext& ctx, const DataFolder::Placement& placement, FolderChecks checks = {});

// The day's backup of the data files (DailyBackup), taken on a thread of its own once the login
// window shows, so that the program answers at once however large the history is. Tells its
// progress as a text for the login window, and its failures through ctx.messages as a warning once
// it ends; the start goes on either way.
class DayBackup : public QObject
{
    Q_OBJECT
public:
    DayBackup(AppContext& ctx, QString dataFolder);
    ~DayBackup() override; // waits for a copy in progress: a copy is whole or absent
    DayBackup(const DayBackup&) = delete;
    DayBackup& operator=(const DayBackup&) = delete;

    void start();
    bool isFinished() const { return m_finished; }

signals:
    // "Copia di sicurezza del giorno: 45 %"; an empty text once the copies are done.
    void progress(const QString& text);
    void finished();

private:
    void report(qint64 done, qint64 total);
    void end(const QStringList& failed, const QStringList& reasons);

    AppContext& m_ctx;
    QString m_dataFolder;
    std::thread m_thread;
    std::atomic<int> m_shownPercent{-1};
    bool m_finished = false;
};
