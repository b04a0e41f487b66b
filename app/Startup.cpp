/*
 * Prepares the Qt application, puts the desktop seams into the shared context, checks the data
 * folder before any window exists, and runs the day's backup. openDataFolder checks the folder in
 * stages: it reads the folder, provides its files, then checks writing. Any stage can end the
 * start after a message. DayBackup copies on its own thread and hands progress and the outcome
 * back to its object's thread through queued calls, so signals and messages run where the windows
 * live.
 */
#include "app/Startup.h"

#include "app/DailyBackup.h"
#include "app/DataFolder.h"
#include "archives/PasswordStore.h"
#include "shell/ArchiveMessages.h"
#include "shell/WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

void prepareApplication(QTranslator& translator)
{
    QApplication::setApplicationName(QStringLiteral("Ingressario"));
    QApplication::setApplicationVersion(QStringLiteral(INGRESSARIO_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icona.svg")));
    QGuiApplication::setDesktopFileName(u"it.cartavolante.ingressario"_s);

    // Standard buttons and dialogs speak Italian.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // The few texts of the toolkit's dialogs that Qt's translation lacks, carried by the program.
    // Translators are asked newest first: this one goes in before Qt's, and so only fills its gaps.
    auto* own = new QTranslator(QCoreApplication::instance());
    // Installed before Qt's catalogue, so Qt's catalogue is asked first and this one only fills in
    // what Qt's leaves out.
    if (own->load(u":/translations/ingressario_it.qm"_s))
        QApplication::installTranslator(own);
    for (const QString& folder :
         {QCoreApplication::applicationDirPath(), QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            // Qt keeps only a pointer to an installed translator, so the caller's `translator`
            // must outlive the application's use of it.
            QApplication::installTranslator(&translator);
            // Only the first folder whose catalogue loads is used, so the copy beside the
            // executable wins over Qt's.
            break;
        }
    }
}

void DesktopSeams::install(AppContext& ctx, const QString& programFolder)
{
    ctx.programFolder = programFolder;
    ctx.messages = &messages;
    ctx.shell = &shell;
    ctx.fileDialogs = &fileDialogs;
    ctx.printers = &printers;
    ctx.clock = &clock;
    ctx.historyIndex = &historyIndex;
    // A fresh flag, shared between the context and the lock wait built on it, so main can rebuild
    // the wait with other messages and still keep the same flag.
    ctx.lockGaveUp = std::make_shared<bool>(false);
    ctx.lockWait = programLockWait(messages, LockWait{}.limit, ctx.lockGaveUp);
}

bool openDataFolder(AppContext& ctx, const DataFolder::Placement& placement, FolderChecks checks)
{
    // ReportedMessages in main turns exactly this separator into a space, so check-run output
    // stays on one line; texts must use it verbatim.
    const QString Paragraph = u"\n\r\n\r"_s;
    const QString folder = QDir::toNativeSeparators(placement.dataFolder);
    const QString fails = u"Il programma termina."_s;
    if (!placement.error.isEmpty()) {
        ctx.messages->notice(nullptr, NoticeKind::Error,
                             placement.error + Paragraph + fails + u" Correggere il file di configurazione."_s);
        return false;
    }
    // Read access only (false): a folder that cannot even be read ends the start before anything
    // is created in it.
    if (const QString problem = DataFolder::accessProblem(placement.dataFolder, false); !problem.isEmpty()) {
        ctx.messages->notice(nullptr, NoticeKind::Error,
                             u"Attenzione: la cartella dei dati %1 %2."_s.arg(folder, problem) + Paragraph + fails +
                                 u" Controllare che la cartella sia collegata e di appartenere al gruppo che la può "
                                 u"usare (l'aggiunta a un gruppo vale dopo essere usciti dalla sessione e "
                                 u"rientrati)."_s);
        return false;
    }
    // An empty mount point looks like a new archive: the operations would go to this workstation
    // alone while the others use the share.
    if (placement.named && !checks.newArchive && DataFolder::holdsNoArchive(placement.dataFolder) &&
        !ctx.messages->question(nullptr,
                                u"La cartella dei dati %1 è vuota: la condivisione è collegata?"_s.arg(folder) +
                                    u"\r\n\r\n"_s +
                                    u"Rispondere Sì solo per iniziare un nuovo archivio in questa cartella (il primo "
                                    u"avvio di una nuova installazione). Con No il programma termina: collegare la "
                                    u"condivisione e riavviare."_s,
                                Messages::Preselected::No))
        return false;

    // Provided only after the read check and the empty-folder question, so nothing is written to a
    // share that is not mounted.
    const DataFolder::Provision provision = DataFolder::provide(placement);
    if (!provision.usable) {
        ctx.messages->notice(nullptr, NoticeKind::Error,
                             u"Attenzione: non è possibile creare la cartella dei dati %1."_s.arg(folder) + Paragraph +
                                 u"Il programma termina. Controllare la cartella indicata (opzione --cartella o "
                                 u"file /etc/ingressario.conf) e i privilegi di scrittura."_s);
        return false;
    }
    if (!provision.failed.isEmpty())
        ctx.messages->notice(nullptr, NoticeKind::Warning,
                             u"Attenzione: non è stato possibile copiare nella cartella dei dati i file: %1."_s.arg(
                                 provision.failed.join(u", "_s)) +
                                 Paragraph +
                                 u"Accertarsi di possedere i privilegi di scrittura nella cartella dei dati."_s);
    // Writing is checked after provision, since the folder may only now exist; a normal start only
    // warns, a check run fails.
    if (const QString problem = DataFolder::accessProblem(placement.dataFolder, true); !problem.isEmpty()) {
        ctx.messages->notice(nullptr, NoticeKind::Warning,
                             u"Attenzione: la cartella dei dati %1 %2."_s.arg(folder, problem) + Paragraph +
                                 u"Si possono consultare i dati, ma ritiri, riconsegne e modifiche delle schede non "
                                 u"potranno essere registrati. Controllare che la cartella sia collegata in scrittura "
                                 u"e di appartenere al gruppo che la può usare."_s);
        if (checks.strict)
            return false;
    }
    if (checks.strict) {
        QString why;
        // Read only in a check run; a normal start goes on without reading the password file here.
        if (!PasswordStore(placement.dataFolder).readStoredText(&why)) {
            ctx.messages->notice(nullptr, NoticeKind::Error, ArchiveMessages::passwordUnreadable(folder, why));
            return false;
        }
    }
    return true;
}

DayBackup::DayBackup(AppContext& ctx, QString dataFolder) : m_ctx(ctx), m_dataFolder(std::move(dataFolder)) {}

DayBackup::~DayBackup()
{
    if (m_thread.joinable())
        m_thread.join();
}

void DayBackup::start()
{
    // The date is read on the calling thread before the copy starts, so the worker touches only
    // m_dataFolder and report.
    const QDate today = m_ctx.clock->now().date();
    m_thread = std::thread([this, today] {
        const DailyBackup::Outcome outcome = DailyBackup::run(
            m_dataFolder, today, DailyBackup::KeptDays, [this](qint64 done, qint64 total) { report(done, total); });
        // Posted to this object's thread, so end, its message box and its signals run there; the
        // lists are captured by value because the outcome dies with the thread.
        QMetaObject::invokeMethod(
            this, [this, failed = outcome.failed, reasons = outcome.reasons] { end(failed, reasons); },
            Qt::QueuedConnection);
    });
}

void DayBackup::report(qint64 done, qint64 total)
{
    // Told from the copying thread, as often as it copies a block: the window hears of whole
    // percents only.
    const int percent = total > 0 ? int(done * 100 / total) : 100;
    // The exchange stores the new percent and returns the old one. Posting happens only when they
    // differ, and the initial -1 makes sure that 0 is posted.
    if (m_shownPercent.exchange(percent) == percent)
        return;
    QMetaObject::invokeMethod(
        this, [this, percent] { emit progress(u"Copia di sicurezza del giorno: %1 %"_s.arg(percent)); },
        Qt::QueuedConnection);
}

void DayBackup::end(const QStringList& failed, const QStringList& reasons)
{
    // The thread's last step is posting this call, so the join returns at once; afterwards the
    // destructor finds nothing joinable.
    m_thread.join();
    m_finished = true;
    // An empty text clears the login window's activity line before any warning appears.
    emit progress(QString());
    if (!failed.isEmpty())
        m_ctx.messages->notice(
            nullptr, NoticeKind::Warning,
            u"Attenzione: non è stato possibile fare la copia di sicurezza di oggi dei file: %1."_s.arg(
                failed.join(u", "_s)) +
                u"\n\r\n\r"_s +
                u"Il programma continua. Accertarsi che nella cartella dei dati ci sia spazio libero e di possedere "
                u"i privilegi di scrittura nella sua cartella %2."_s.arg(QLatin1StringView(DailyBackup::FolderName)) +
                (reasons.isEmpty() ? QString() : u"\n\r\n\r"_s + reasons.join(u"\n"_s)));
    // Emitted after m_finished is set, so a listener that asks isFinished, as CheckRun does, sees
    // true.
    emit finished();
}
