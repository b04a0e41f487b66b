#include "app/DataFolder.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/WindowSet.h"
#include "shell/Password.h"
#include "shell/WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

void print(std::FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// The messages of a check run go to standard error: nobody is there to close a box.
class ReportedMessages : public Messages
{
public:
    void plain(QWidget*, const QString& text) override { report(text); }
    void notice(QWidget*, NoticeKind, const QString& text) override { report(text); }
    using Messages::question;
    bool question(QWidget*, const QString& text, Preselected) override
    {
        report(text);
        return false;
    }
    Answer questionWithCancel(QWidget*, const QString& text) override
    {
        report(text);
        return Answer::Cancel;
    }

private:
    static void report(const QString& text)
    {
        QString line = text;
        print(stderr, line.replace(u"\n\r\n\r"_s, u" "_s) + u'\n');
    }
};

// Ends a check run once the login window has been painted, telling what was shown where.
class CheckRun : public QObject
{
public:
    CheckRun(QWidget* window, const AppContext& ctx, const QTranslator& translator, const DayBackup& backup)
        : m_ctx(ctx), m_translator(translator), m_backup(backup)
    {
        window->installEventFilter(this);
        // The check ends once the day's backup has ended too, so that what it left can be seen.
        connect(&backup, &DayBackup::finished, this, [this] { endWhenDone(); });
        // A window that never paints is a start that failed.
        QTimer::singleShot(60000, this, [] {
            print(stderr, u"La finestra di accesso non è stata mostrata.\n"_s);
            QCoreApplication::exit(1);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            const auto* window = static_cast<QWidget*>(watched);
            print(stdout,
                  u"Ingressario %1: finestra di accesso \"%2\" mostrata\ncartella dei dati: %3\n"
                  u"traduzione: %4\n"_s.arg(QCoreApplication::applicationVersion(), window->windowTitle().trimmed(),
                                            QDir::toNativeSeparators(m_ctx.programFolder),
                                            QDir::toNativeSeparators(m_translator.filePath())));
            endWhenDone();
        }
        return false;
    }

private:
    void endWhenDone()
    {
        if (m_done && m_backup.isFinished())
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }

    const AppContext& m_ctx;
    const QTranslator& m_translator;
    const DayBackup& m_backup;
    bool m_done = false;
};

// The window the operator is working in, brought to the front: a modal window first, else the
// visible window that was active last.
void bringToFront()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                window = w;
    }
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

// Whether the toolkit can have a screen at all; it aborts, in English, when it cannot. Empty when
// it can (or when only trying tells), else the line that says why.
QString noScreenReason(const QStringList& arguments)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QString();
    for (const QString& argument : arguments)
        if (argument == u"-platform"_s || argument == u"--platform"_s || argument.startsWith(u"-platform="_s) ||
            argument.startsWith(u"--platform="_s))
            return QString();
    return u"Ingressario: nessuno schermo disponibile (DISPLAY non impostato): il programma va avviato da una "
           u"sessione grafica."_s;
#else
    Q_UNUSED(arguments);
    return QString();
#endif
}

// While the application connects to the screen, the toolkit's own messages wait: when the
// connection fails for good (a fatal message, then the abort), the Italian line comes first, then
// what the toolkit said, for whoever looks further.
class ScreenConnection
{
public:
    ScreenConnection() { s_previous = qInstallMessageHandler(&ScreenConnection::handle); }
    ~ScreenConnection()
    {
        qInstallMessageHandler(s_previous);
        for (const QString& line : std::as_const(s_held))
            print(stderr, line + u'\n');
        s_held.clear();
    }
    ScreenConnection(const ScreenConnection&) = delete;
    ScreenConnection& operator=(const ScreenConnection&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type != QtFatalMsg) {
            s_held << qFormatLogMessage(type, context, message);
            return;
        }
        QString screen = qEnvironmentVariable("WAYLAND_DISPLAY");
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            screen = qEnvironmentVariable("DISPLAY");
        if (screen.isEmpty())
            screen = qEnvironmentVariable("QT_QPA_PLATFORM");
        print(stderr, u"Ingressario: impossibile collegarsi allo schermo %1: il programma va avviato da una "
                      u"sessione grafica.\n"_s.arg(screen));
        for (const QString& line : std::as_const(s_held))
            print(stderr, line + u'\n');
        s_held.clear();
        s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_held;
};

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
    // A file-size limit (ulimit -f) makes a write fail, which every write here reports, instead
    // of killing the program mid-save with no word.
    std::signal(SIGXFSZ, SIG_IGN);

    // The version and the help need no display: answered before the application exists.
    const DataFolder::StartOptions early = DataFolder::parseStartOptions(argumentsOf(argc, argv));
    if (early.version) {
        print(stdout, u"Ingressario " INGRESSARIO_VERSION "\n"_s);
        return 0;
    }
    if (early.help) {
        print(stdout, DataFolder::helpText());
        return 0;
    }

    // Without a screen, a mistyped option is still worth telling; then why nothing can be shown.
    if (const QString noScreen = noScreenReason(argumentsOf(argc, argv)); !noScreen.isEmpty()) {
        if (!early.error.isEmpty()) {
            print(stderr, early.error + u"\n\n"_s + DataFolder::helpText());
            return 2;
        }
        print(stderr, noScreen + u'\n');
        return 1;
    }

    // Drawing never depends on graphics acceleration.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    auto connection = std::make_unique<ScreenConnection>();
    QApplication app(argc, argv);
    connection.reset();
    // Qt's own options (-platform and the like) are no longer among the arguments.
    const DataFolder::StartOptions options = DataFolder::parseStartOptions(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        print(stderr, options.error + u"\n\n"_s + DataFolder::helpText());
        return 2;
    }
    QTranslator qtTranslator;
    prepareApplication(qtTranslator);

    DataFolder::Where where;
    where.programFolder = QCoreApplication::applicationDirPath();
    where.optionFolder = options.folder;
    where.home = QDir::homePath();
    where.workingFolder = QDir::currentPath();
    const DataFolder::Placement placement = DataFolder::choose(where);

    // A second start on the same data brings the running program forward instead. A check run
    // only looks, and may run beside the program.
    SingleInstance instance(placement.dataFolder);
    if (!options.check && instance.askRunningToShow()) {
        print(stderr, u"Ingressario è già aperto su questa cartella dei dati (%1): la sua finestra è stata portata "
                      u"in primo piano.\n"_s.arg(QDir::toNativeSeparators(placement.dataFolder)));
        return 0;
    }

    DesktopSeams seams;
    AppContext ctx;
    seams.install(ctx, placement.dataFolder);
    ctx.dataBesideProgram = QFileInfo(placement.dataFolder) == QFileInfo(placement.programFolder);
    ReportedMessages reported;
    if (options.check) {
        ctx.messages = &reported;
        ctx.lockWait = programLockWait(reported, LockWait{}.limit, ctx.lockGaveUp);
    }
    if (!openDataFolder(ctx, placement, {.newArchive = options.newArchive, .strict = options.check}))
        return 1;

    WindowSet windows(ctx);
    DayBackup backup(ctx, placement.dataFolder);
    QObject::connect(&backup, &DayBackup::progress, ctx.frmPassword, &TfrmPassword::showActivity);
    std::unique_ptr<CheckRun> check;
    if (options.check)
        check = std::make_unique<CheckRun>(windows.mainWindow(), ctx, qtTranslator, backup);
    if (!options.check)
        instance.listen([] { bringToFront(); });
    windows.mainWindow()->show();
    backup.start();
    return app.exec();
}
