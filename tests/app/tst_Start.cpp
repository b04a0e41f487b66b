// The start of a run: the data folder made ready and the day's backup taken before any window
// exists, the failures told as warnings without stopping the start, and the real program started
// on a folder of the test's own (--verifica, --cartella, --version).
#include "app/DataFolder.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "shell/Info.h"
#include "tests/support/ScriptedSeams.h"

#include <QDirIterator>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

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

QString fixture(const QString& name)
{
    return QStringLiteral(INGRESSARIO_FIXTURES) + u'/' + name;
}

// Every file under `folder` with its size and modification time: two starts that change nothing
// give the same list.
QStringList tree(const QString& folder)
{
    QStringList lines;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        lines << QDir(folder).relativeFilePath(info.filePath()) + u' ' + QString::number(info.size()) + u' ' +
                     QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    lines.sort();
    return lines;
}

struct Run
{
    int exitCode = -1;
    QString out, err;
};

// The built program, with the test's environment (offscreen) unless `environment` is given.
Run runProgram(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               const std::function<void()>& inTheChild = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (inTheChild)
        process.setChildProcessModifier(inTheChild);
    process.start(program, arguments);
    Run run; // the exit code stays -1 when the program did not end by itself (a crash, an abort)
    if (!process.waitForFinished(120000))
        return run;
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

const QString Program = QStringLiteral(INGRESSARIO_PROGRAM);
// The first-access password file beside the built program.
const QString PasswordFile = QFileInfo(Program).absolutePath() + u"/unins000.dll"_s;
const QString Shown = u"finestra di accesso \"Ingressario - Accesso\" mostrata"_s;

// Runs the day's backup as the program does, behind its windows, up to its end; the progress texts
// it told, in order.
QStringList backUp(TestContext& t)
{
    DayBackup backup(t.ctx, t.ctx.programFolder);
    QStringList told;
    QObject::connect(&backup, &DayBackup::progress, [&told](const QString& text) { told << text; });
    QSignalSpy finished(&backup, &DayBackup::finished);
    backup.start();
    if (!finished.wait(60000))
        told << u"(no end)"_s;
    return told;
}

// The program as a user without root's rights runs it (nobody), when the test runs as root;
// nothing when it cannot be done here.
std::optional<Run> runAsNobody(const QStringList& arguments)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
        return std::nullopt;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    environment.insert(u"HOME"_s, u"/nonexistent"_s);
    const QStringList asNobody{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, u"--"_s, Program};
    // A build in a folder that other users cannot enter (a home folder) cannot be run as nobody.
    if (runProgram(u"setpriv"_s, asNobody + QStringList{u"--version"_s}, environment).exitCode != 0)
        return std::nullopt;
    return runProgram(u"setpriv"_s, asNobody + arguments, environment);
}

} // namespace

class tst_Start : public QObject
{
    Q_OBJECT

private slots:
    // A start on a day with no backup makes one behind the login window, telling its progress; a
    // second start that day makes none, and says nothing either time.
    void backupOnceADay()
    {
        TestContext t;
        const QString data = t.ctx.programFolder;
        QVERIFY(QFile::copy(fixture(u"Schedario_Pass.pro"_s), data + u"Schedario_Pass.pro"_s));
        QVERIFY(QFile::copy(fixture(u"unins000.dll"_s), data + u"unins000.dll"_s));
        const DataFolder::Placement placement{data, data, false, false, {}};

        QVERIFY(openDataFolder(t.ctx, placement));
        QVERIFY(!QFileInfo::exists(data + u"Backup"_s));
        const QStringList told = backUp(t);
        QVERIFY2(!told.isEmpty() && told.last().isEmpty(), qPrintable(told.join(u'|')));
        QVERIFY2(told.first().startsWith(u"Copia di sicurezza del giorno: "_s), qPrintable(told.join(u'|')));
        QCOMPARE(t.messages.texts(), QStringList());
        const QString today = data + u"Backup/2025-03-07/"_s;
        QCOMPARE(QDir(today).entryList(QDir::Files), (QStringList{u"Schedario_Pass.pro"_s, u"unins000.dll"_s}));
        QVERIFY(contentOf(today + u"Schedario_Pass.pro"_s) == contentOf(fixture(u"Schedario_Pass.pro"_s)));

        write(data + u"Schedario_Pass.pro"_s, "changed after the first start");
        const QStringList before = tree(data + u"Backup"_s);
        t.clock.moment = t.clock.moment.addSecs(8 * 3600);
        QVERIFY(openDataFolder(t.ctx, placement));
        backUp(t);
        QCOMPARE(tree(data + u"Backup"_s), before);
        QCOMPARE(t.messages.texts(), QStringList());

        t.clock.moment = t.clock.moment.addDays(1);
        QVERIFY(openDataFolder(t.ctx, placement));
        backUp(t);
        QCOMPARE(contentOf(data + u"Backup/2025-03-08/Schedario_Pass.pro"_s), "changed after the first start");
    }

    // A copy that fails is told once, as a warning naming the files, and the start goes on.
    void failedBackupWarnsAndGoesOn()
    {
        TestContext t;
        const QString data = t.ctx.programFolder;
        write(data + u"Schedario_Pass.pro"_s, "cards");
        write(data + u"Storico_Operazioni.pro"_s, "history");
        write(data + u"Backup"_s, "a file in the way");

        QVERIFY(openDataFolder(t.ctx, {data, data, false, false, {}}));
        QCOMPARE(t.messages.calls.size(), 0);
        backUp(t);
        QCOMPARE(t.messages.calls.size(), 1);
        QCOMPARE(t.messages.calls[0].kind, MessageCall::Warning);
        // The warning, then why each copy failed, naming the file.
        const QString text = t.messages.calls[0].text;
        QVERIFY2(text.startsWith(u"Attenzione: non è stato possibile fare la copia di sicurezza di oggi dei file: "
                                 u"Schedario_Pass.pro, Storico_Operazioni.pro.\n\r\n\r"
                                 u"Il programma continua. Accertarsi che nella cartella dei dati ci sia spazio libero "
                                 u"e di possedere i privilegi di scrittura nella sua cartella Backup.\n\r\n\r"_s),
                 qPrintable(text));
        QVERIFY2(text.contains(u"Schedario_Pass.pro"_s, Qt::CaseSensitive) && text.count(u'\n') >= 5, qPrintable(text));
        QCOMPARE(contentOf(data + u"Schedario_Pass.pro"_s), "cards");
    }

    // A data folder that cannot be made ends the start, with an error that names it.
    void unusableDataFolderEndsTheStart()
    {
        TestContext t;
        write(t.ctx.programFolder + u"srv"_s, "a file, not a folder");
        const QString data = t.ctx.programFolder + u"srv/ingressario/"_s;

        QVERIFY(!openDataFolder(t.ctx, {t.ctx.programFolder, data, true, false, {}}));
        QCOMPARE(t.messages.calls.size(), 1);
        QCOMPARE(t.messages.calls[0].kind, MessageCall::Error);
        QVERIFY(t.messages.calls[0].text.startsWith(u"Attenzione: non è possibile creare la cartella dei dati "_s +
                                                    QDir::toNativeSeparators(data) + u".\n\r\n\r"_s));
    }

    void versionInTheInformationWindow()
    {
        TestContext t;
        TfrmInfo info(t.ctx);
        info.show();
        auto* label = info.findChild<QLabel*>(u"lblVersione"_s);
        QVERIFY(label);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), u"Versione " INGRESSARIO_VERSION ""_s);
        // The data folder this workstation uses, so that IT can tell it from the share's.
        auto* folder = info.findChild<QLabel*>(u"lblCartella"_s);
        QVERIFY(folder);
        QVERIFY(folder->isVisible());
        QCOMPARE(folder->text(), u"Cartella dei dati: "_s + t.ctx.programFolder);
        QCOMPARE(folder->accessibleName(), folder->text());
        QVERIFY(QString::fromLatin1(INGRESSARIO_VERSION).contains(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_s)));
    }

    // The version and the help need no display: no platform is there to start.
    void versionWithoutADisplay()
    {
        QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
        bare.remove(u"QT_QPA_PLATFORM"_s);
        bare.remove(u"DISPLAY"_s);
        bare.remove(u"WAYLAND_DISPLAY"_s);
        const Run version = runProgram(Program, {u"--version"_s}, bare);
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, u"Ingressario " INGRESSARIO_VERSION "\n"_s);
        const Run help = runProgram(Program, {u"--help"_s}, bare);
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith(u"Uso: ingressario [--cartella CARTELLA]"_s));
    }

    // What the start says before any window can be shown is Italian, display or not: an option it
    // does not know or one without its value (exit 2 and the usage), and a desktop without a
    // screen to show the windows on (exit 1, or Qt's abort after the Italian line).
    void italianBeforeAnyWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("display"); // "-": the test's own (offscreen); "": none at all
        QTest::addColumn<int>("exitCode");    // -1: not ended by itself (Qt's abort)
        QTest::addColumn<QString>("firstLine");

        const QString unknown = u"Opzione sconosciuta: pippo"_s;
        QTest::newRow("unknown option") << QStringList{u"--pippo"_s} << u"-"_s << 2 << unknown;
        QTest::newRow("unknown option, no display") << QStringList{u"--pippo"_s} << QString() << 2 << unknown;
        QTest::newRow("mistyped option") << QStringList{u"--cartela"_s, u"/tmp"_s} << u"-"_s << 2
                                         << u"Opzione sconosciuta: cartela"_s;
        QTest::newRow("folder without its value")
            << QStringList{u"--cartella"_s} << u"-"_s << 2 << u"Manca il valore dell'opzione --cartella"_s;
        QTest::newRow("value to an option without one")
            << QStringList{u"--verifica=sì"_s} << u"-"_s << 2 << u"L'opzione --verifica non prevede un valore"_s;
        QTest::newRow("no display") << QStringList{u"--verifica"_s} << QString() << 1
                                    << u"Ingressario: nessuno schermo disponibile (DISPLAY non impostato): il "
                                       u"programma va avviato da una sessione grafica."_s;
        QTest::newRow("display that does not answer")
            << QStringList{u"--verifica"_s} << u":97"_s << -1
            << u"Ingressario: impossibile collegarsi allo schermo :97: il programma va avviato da una "
               u"sessione grafica."_s;
    }

    void italianBeforeAnyWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, display);
        QFETCH(int, exitCode);
        QFETCH(QString, firstLine);

        if (display == u":97"_s && QFileInfo::exists(u"/tmp/.X11-unix/X97"_s))
            QSKIP("an X server answers on :97 here");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A runtime folder of the test's own: without one, Qt's own warning about it would come first.
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        if (display != u"-"_s) {
            env.remove(u"QT_QPA_PLATFORM"_s);
            env.remove(u"WAYLAND_DISPLAY"_s);
            env.remove(u"DISPLAY"_s);
            if (!display.isEmpty()) {
                env.insert(u"DISPLAY"_s, display);
                env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
            }
        }
        const Run run = runProgram(Program, arguments, env);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err.section(u'\n', 0, 0), firstLine);
        if (exitCode == 2) {
            QVERIFY2(run.err.contains(u"\nUso: ingressario [--cartella CARTELLA]"_s), qPrintable(run.err));
            // Not a word of the toolkit's English.
            for (const QString& english : {u"Unknown"_s, u"Missing"_s, u"option"_s, u"value"_s})
                QVERIFY2(!run.err.contains(english), qPrintable(run.err));
        }
        if (exitCode == 1)
            QCOMPARE(run.err, firstLine + u'\n');
    }

    // The real program on a data folder of its own: the folder is made, the first-access password
    // file and the guide placed, the day's backup taken, the login window shown; a second start
    // changes nothing in it.
    void startOnAFolderOfItsOwn()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(u"dati"_s);
        const QDate before = QDate::currentDate();
        const Run first = runProgram(Program, {u"--verifica"_s, u"--nuovo-archivio"_s, u"--cartella"_s, data});
        const QDate after = QDate::currentDate();
        QCOMPARE(first.exitCode, 0);
        QVERIFY2(first.out.contains(Shown), qPrintable(first.out + first.err));
        QVERIFY(first.out.contains(u"cartella dei dati: "_s + data + u'/'));

        QVERIFY(contentOf(data + u"/unins000.dll"_s) == contentOf(PasswordFile));
        QVERIFY(contentOf(data + u"/Guida.pdf"_s).startsWith("%PDF"));
        const QStringList days = QDir(data + u"/Backup"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(days.size(), 1);
        const QDate day = QDate::fromString(days[0], u"yyyy-MM-dd"_s);
        QVERIFY(day == before || day == after);
        QVERIFY(contentOf(data + u"/Backup/"_s + days[0] + u"/unins000.dll"_s) == contentOf(data + u"/unins000.dll"_s));

        const QStringList files = tree(data);
        const Run second = runProgram(Program, {u"--verifica"_s, u"--cartella"_s, data});
        QCOMPARE(second.exitCode, 0);
        QVERIFY(second.out.contains(Shown));
        if (QDate::currentDate() == day)
            QCOMPARE(tree(data), files);
    }

    // A backup that fails does not stop the real program: the warning, then the login window.
    void startGoesOnAfterAFailedBackup()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(u"dati/"_s);
        write(data + u"Schedario_Pass.pro"_s, "cards");
        write(data + u"Backup"_s, "a file in the way");
        const Run run = runProgram(Program, {u"--verifica"_s, u"--cartella"_s, data});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(Shown));
        QVERIFY2(run.err.contains(u"copia di sicurezza di oggi dei file: Schedario_Pass.pro, unins000.dll"_s),
                 qPrintable(run.err));
    }

    // A named data folder that holds no archive (an empty mount point) is taken only when the
    // operator says a new archive is meant; answered No, nothing is written into it.
    void emptyNamedFolder_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("newArchive");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("taken");
        QTest::newRow("named, answered No") << true << false << false << true << false;
        QTest::newRow("named, answered Yes") << true << false << true << true << true;
        QTest::newRow("named, a new archive asked for at the start") << true << true << false << false << true;
        QTest::newRow("the portable folder or the home's") << false << false << false << false << true;
    }
    void emptyNamedFolder()
    {
        QFETCH(bool, named);
        QFETCH(bool, newArchive);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, taken);
        TestContext t;
        const QString program = t.ctx.programFolder + u"opt/"_s;
        write(program + u"unins000.iniziale"_s, "[Accesso]\r\nValore=x\r\n");
        const QString data = t.ctx.programFolder + u"mnt/share/"_s;
        QVERIFY(QDir().mkpath(data));
        DataFolder::Placement placement{program, data, true, false, {}};
        placement.named = named;
        t.messages.answers.enqueue(answer);

        QCOMPARE(openDataFolder(t.ctx, placement, {.newArchive = newArchive}), taken);
        QCOMPARE(t.messages.calls.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(t.messages.calls[0].kind, MessageCall::Question);
            QVERIFY(t.messages.calls[0].noPreselected);
            QVERIFY2(t.messages.calls[0].text.startsWith(u"La cartella dei dati "_s + data +
                                                         u" è vuota: la condivisione è collegata?\r\n\r\n"_s),
                     qPrintable(t.messages.calls[0].text));
        }
        QCOMPARE(QFileInfo::exists(data + u"unins000.dll"_s), taken);
        if (!taken)
            QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The check run fails on an empty named folder unless a new archive is asked for, and leaves
    // the folder empty.
    void checkRunRefusesAnEmptyFolder()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(u"condivisione"_s);
        QVERIFY(QDir().mkpath(data));
        const Run run = runProgram(Program, {u"--verifica"_s, u"--cartella"_s, data});
        QVERIFY2(run.exitCode != 0, qPrintable(run.out + run.err));
        QVERIFY2(run.err.contains(u"La cartella dei dati "_s + data + u"/ è vuota: la condivisione è collegata?"_s),
                 qPrintable(run.err));
        QVERIFY(!run.out.contains(Shown));
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // A folder the user cannot read or write fails the check run, naming what is wrong; never a
    // start that then says "password errata".
    void checkRunOnAFolderThatCannotBeUsed_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("told");
        QTest::newRow("not readable") << 0700 << u"non è leggibile"_s;
        QTest::newRow("not writable") << 0755 << u"non è scrivibile"_s;
    }
    void checkRunOnAFolderThatCannotBeUsed()
    {
        QFETCH(int, mode);
        QFETCH(QString, told);
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString data = dir.filePath(u"dati"_s);
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QFile::copy(PasswordFile, data + u"/unins000.dll"_s));
        QVERIFY(::chmod(QFile::encodeName(data).constData(), mode_t(mode)) == 0);
        const std::optional<Run> run = runAsNobody({u"--verifica"_s, u"--cartella"_s, data});
        if (!run)
            QSKIP("needs root, setpriv and a build that another user may run");
        QVERIFY2(run->exitCode > 0, qPrintable(run->out + run->err));
        QVERIFY2(run->err.contains(u"la cartella dei dati "_s + data + u"/ "_s + told), qPrintable(run->err));
        QVERIFY(!run->err.contains(u"password errata"_s));
    }

    // A limit on the size of files (ulimit -f) makes the writes that pass it fail, and the program
    // says so; it is not killed at the start without a word.
    void startUnderAFileSizeLimit()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(u"dati"_s);
        const Run run = runProgram(Program, {u"--verifica"_s, u"--nuovo-archivio"_s, u"--cartella"_s, data},
                                   QProcessEnvironment::systemEnvironment(), [] {
                                       // As the shell leaves it: the signal at its default, ending the process.
                                       std::signal(SIGXFSZ, SIG_DFL);
                                       struct rlimit limit
                                       {
                                       };
                                       ::getrlimit(RLIMIT_FSIZE, &limit);
                                       limit.rlim_cur = 4096;
                                       ::setrlimit(RLIMIT_FSIZE, &limit);
                                   });
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(Shown), qPrintable(run.err));
        QVERIFY2(run.err.contains(u"non è stato possibile copiare nella cartella dei dati i file: Guida.pdf"_s),
                 qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(data + u"/Guida.pdf"_s));
    }

    // A second start on the same data folder brings the running program forward and ends; one on
    // another folder runs beside it.
    void secondStartOnTheSameData()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(u"dati"_s);
        const QString other = dir.filePath(u"altri"_s);
        for (const QString& folder : {data, other}) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::copy(PasswordFile, folder + u"/unins000.dll"_s));
        }
        QProcess first;
        first.start(Program, {u"--cartella"_s, data});
        QVERIFY(first.waitForStarted());
        const QString socket = SingleInstance::serverName(data + u'/');
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 20000);

        const Run second = runProgram(Program, {u"--cartella"_s, data + u"/"_s});
        QCOMPARE(second.exitCode, 0);
        QVERIFY2(second.err.contains(u"Ingressario è già aperto su questa cartella dei dati"_s),
                 qPrintable(second.err));
        QCOMPARE(first.state(), QProcess::Running);

        QProcess beside;
        beside.start(Program, {u"--cartella"_s, other});
        QVERIFY(beside.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(SingleInstance::serverName(other + u'/')), 20000);
        QCOMPARE(beside.state(), QProcess::Running);
        for (QProcess* p : {&first, &beside}) {
            p->terminate();
            QVERIFY(p->waitForFinished(10000));
        }
    }

    // A copied program folder keeps its data beside the executable and speaks Italian through the
    // translation beside it, before Qt's own.
    void portableFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"chiavetta/Ingressario/"_s);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(Program, folder + u"ingressario"_s));
        QVERIFY(QFile::copy(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_it.qm"_s,
                            folder + u"qtbase_it.qm"_s));
        QVERIFY(QFile::copy(PasswordFile, folder + u"unins000.dll"_s));

        const Run run = runProgram(folder + u"ingressario"_s, {u"--verifica"_s});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(Shown));
        QVERIFY(run.out.contains(u"cartella dei dati: "_s + folder + u'\n'));
        QVERIFY2(run.out.contains(u"traduzione: "_s + folder + u"qtbase_it.qm\n"_s), qPrintable(run.out));
        QCOMPARE(QDir(folder + u"Backup"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    }
};

QTEST_MAIN(tst_Start)
#include "tst_Start.moc"
