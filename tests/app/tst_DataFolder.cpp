// Where a run keeps its data: the start options, the choice between the portable folder and the
// installed program's data folder, and what is placed in a data folder of its own.
#include "app/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Reads a whole file, or gives an empty array when it cannot be opened, so a file that was never
// written compares unequal to any non-empty expected content.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first, so a test can write straight into a nested path such as
// program/ingressario.installato. A failed QVERIFY here returns only from this helper: the failure
// is recorded, but the calling test goes on.
void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), content.size());
}

} // namespace

class tst_DataFolder : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the words after the program name, then the expected folder, version flag,
    // check flag and whether any error text is expected.
    void startOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("check");
        QTest::addColumn<bool>("error");
        QTest::newRow("none") << QStringList() << QString() << false << false << false;
        QTest::newRow("folder") << QStringList{u"--cartella"_s, u"/srv/dati ingressi"_s} << u"/srv/dati ingressi"_s
                                << false << false << false;
        // The "=" form gives the same folder as the option followed by its value as a separate
        // word.
        QTest::newRow("folder with =") << QStringList{u"--cartella=/srv/d"_s} << u"/srv/d"_s << false << false << false;
        QTest::newRow("version") << QStringList{u"--version"_s} << QString() << true << false << false;
        QTest::newRow("check on a folder")
            << QStringList{u"--verifica"_s, u"--cartella"_s, u"d"_s} << u"d"_s << false << true << false;
        // The option with nothing after it gives an error and leaves the folder empty, because a
        // null and an empty QString compare equal.
        QTest::newRow("folder without its value")
            << QStringList{u"--cartella"_s} << QString() << false << false << true;
        // A misspelled option is refused, not matched to the nearest known one, and its value is
        // not taken as the folder.
        QTest::newRow("unknown option") << QStringList{u"--cartela"_s, u"d"_s} << QString() << false << false << true;
        QTest::newRow("a stray word") << QStringList{u"dati"_s} << QString() << false << false << true;
        // The version is answered even when something else on the line is not understood.
        QTest::newRow("version among unknown options")
            << QStringList{u"-platform"_s, u"offscreen"_s, u"--version"_s} << QString() << true << false << true;
    }
    // The program name is put in front of the arguments, so the parser sees the list as an
    // argv-style list with the name in first place.
    void startOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(bool, version);
        QFETCH(bool, check);
        QFETCH(bool, error);
        const DataFolder::StartOptions options =
            DataFolder::parseStartOptions(QStringList{u"ingressario"_s} + arguments);
        QCOMPARE(options.folder, folder);
        QCOMPARE(options.version, version);
        QCOMPARE(options.check, check);
        // Only whether an error text is present is checked, not its wording.
        QCOMPARE(!options.error.isEmpty(), error);
        // No row asks for help, so it must stay off in every case.
        QVERIFY(!options.help);
    }

    // "program" and "home" stand for the test's own folders; "config" is the configuration file's
    // text (none when null).
    void choice_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("expected");
        // Expected folders that start with "program/", "home/" or "work/" are relative to the
        // test's temporary root and are joined to it in choice. Those starting with '/' are
        // compared as they stand. Every expected folder ends with a slash.
        QTest::newRow("portable: beside the executable") << false << QString() << QString() << u"program/"_s;
        QTest::newRow("portable ignores the configuration")
            << false << QString() << u"[Ingressario]\ncartella = /srv/ingressario\n"_s << u"program/"_s;
        QTest::newRow("portable, moved by the option") << false << u"/srv/altrove"_s << QString() << u"/srv/altrove/"_s;
        QTest::newRow("installed, nothing configured") << true << QString() << QString() << u"home/Ingressario/"_s;
        QTest::newRow("installed, the key commented out")
            << true << QString() << u"# cartella = /x\n[Ingressario]\n# cartella = /srv/x\n"_s
            << u"home/Ingressario/"_s;
        // CRLF line endings and the blank after the value are both dropped from the chosen folder.
        QTest::newRow("installed, configured")
            << true << QString() << u"# IT's note\r\n[Ingressario]\r\ncartella = /srv/ingressario \r\n"_s
            << u"/srv/ingressario/"_s;
        // The section and key names match whatever their case, and a leading "~" is read as the
        // home given to choose.
        QTest::newRow("installed, configured in the home")
            << true << QString() << u"[ingressario]\nCartella=~/Dati/Pass\n"_s << u"home/Dati/Pass/"_s;
        QTest::newRow("installed, a relative path is taken from the home")
            << true << QString() << u"[Ingressario]\ncartella=Pass\n"_s << u"home/Pass/"_s;
        QTest::newRow("installed, non-ASCII path")
            << true << QString() << u"[Ingressario]\ncartella=/srv/Società\n"_s << u"/srv/Società/"_s;
        QTest::newRow("installed, another section's key")
            << true << QString() << u"[Altro]\ncartella=/srv/x\n"_s << u"home/Ingressario/"_s;
        QTest::newRow("installed, the option wins")
            << true << u"/media/chiavetta/dati"_s << u"[Ingressario]\ncartella=/srv/x\n"_s
            << u"/media/chiavetta/dati/"_s;
        QTest::newRow("a relative option is taken from the working folder")
            << true << u"dati"_s << QString() << u"work/dati/"_s;
        QTest::newRow("the option with a home") << false << u"~/dati"_s << QString() << u"home/dati/"_s;
        // As a shell user writes it: quotes around the path, a comment after it.
        QTest::newRow("installed, a quoted path")
            << true << QString() << u"[Ingressario]\ncartella = \"/srv/ingressario\"\n"_s << u"/srv/ingressario/"_s;
        QTest::newRow("installed, a path in single quotes with blanks")
            << true << QString() << u"[Ingressario]\ncartella='/srv/dati ingressi'\n"_s << u"/srv/dati ingressi/"_s;
        QTest::newRow("installed, a trailing comment")
            << true << QString() << u"[Ingressario]\ncartella = /srv/ingressario   # la condivisione\n"_s
            << u"/srv/ingressario/"_s;
        QTest::newRow("installed, a quoted path and a comment")
            << true << QString() << u"[Ingressario]\ncartella = \"/srv/pass\" ; IT\n"_s << u"/srv/pass/"_s;
        QTest::newRow("installed, a # inside the path is kept")
            << true << QString() << u"[Ingressario]\ncartella=/srv/sede#2\n"_s << u"/srv/sede#2/"_s;
    }
    void choice()
    {
        QFETCH(bool, installed);
        QFETCH(QString, option);
        QFETCH(QString, config);
        QFETCH(QString, expected);
        // The temporary folder and everything written into it are removed when the row ends.
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        QDir().mkpath(root + u"program"_s);
        // This marker file in the program folder is what the row's "installed" means;
        // placement.installed is compared against its presence.
        if (installed)
            write(root + u"program/ingressario.installato"_s, "installed");
        // A null config means no configuration file at all, which is not the same as a file that
        // exists but is empty.
        if (!config.isNull())
            write(root + u"ingressario.conf"_s, config.toUtf8());

        // Every place choose looks at is set explicitly inside the temporary root, so the rows
        // never touch the real home or working folder.
        DataFolder::Where where;
        where.programFolder = root + u"program"_s;
        where.optionFolder = option;
        where.configFile = root + u"ingressario.conf"_s;
        where.home = root + u"home"_s;
        where.workingFolder = root + u"work"_s;
        const DataFolder::Placement placement = DataFolder::choose(where);

        QCOMPARE(placement.installed, installed);
        QCOMPARE(placement.error, QString());
        // "named" is expected exactly when the folder came from the option or the configuration.
        // For example, "installed, configured in the home" gives home/Dati/Pass/, which is neither
        // program/ nor the default home/Ingressario/, so named must be true.
        QCOMPARE(placement.named, !expected.startsWith(u"program/"_s) && expected != u"home/Ingressario/"_s);
        QCOMPARE(placement.programFolder, root + u"program/"_s);
        // For example, "program/" becomes root + "program/", while "/srv/altrove/" is compared
        // unchanged.
        QCOMPARE(placement.dataFolder, expected.startsWith(u'/') ? expected : root + expected);
    }

    // A value that cannot be taken is refused with the line that holds it, never made a folder.
    void refusedConfiguration_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("line");
        QTest::newRow("a quote left open") << u"# IT\n[Ingressario]\ncartella = \"/srv/ingressario\n"_s << u"3"_s;
        QTest::newRow("text after the quote") << u"[Ingressario]\r\n\r\ncartella = \"/srv/a\" /srv/b\r\n"_s << u"3"_s;
        QTest::newRow("mixed quotes") << u"[Ingressario]\ncartella='/srv/a\"\n"_s << u"2"_s;
    }
    void refusedConfiguration()
    {
        QFETCH(QString, config);
        QFETCH(QString, line);
        QTemporaryDir dir;
        // The marker makes the run an installed one, since only then is the configuration read: a
        // portable run ignores it.
        write(dir.filePath(u"program/ingressario.installato"_s), "installed");
        write(dir.filePath(u"ingressario.conf"_s), config.toUtf8());
        DataFolder::Where where;
        where.programFolder = dir.filePath(u"program"_s);
        where.configFile = dir.filePath(u"ingressario.conf"_s);
        where.home = dir.filePath(u"home"_s);
        where.workingFolder = dir.path();
        const DataFolder::Placement placement = DataFolder::choose(where);
        // Only the start of the message is fixed; whatever follows "non è valido: " may vary.
        QVERIFY2(placement.error.startsWith(u"Attenzione: il valore della chiave cartella alla riga "_s + line +
                                            u" di "_s + where.configFile + u" non è valido: "_s),
                 qPrintable(placement.error));
    }

    // A configuration file that is a pipe or a folder blocks nothing and is told, never taken as no
    // configuration (the data would silently go to the home folder).
    void configurationThatIsNoFile()
    {
        QTemporaryDir dir;
        write(dir.filePath(u"program/ingressario.installato"_s), "installed");
        // The pipe and the folder get different names in the same temporary folder, so the second
        // pass does not trip over what the first one made.
        for (const bool pipe : {true, false}) {
            const QString config = dir.filePath(pipe ? u"pipe.conf"_s : u"folder.conf"_s);
            // mkfifo is the POSIX call from sys/stat.h; mode 0600 is enough for the test's own
            // user. The folder case instead makes a directory where the file should be.
            QVERIFY(pipe ? ::mkfifo(QFile::encodeName(config).constData(), 0600) == 0 : QDir().mkpath(config));
            DataFolder::Where where;
            where.programFolder = dir.filePath(u"program"_s);
            where.configFile = config;
            where.home = dir.filePath(u"home"_s);
            where.workingFolder = dir.path();
            const DataFolder::Placement placement = DataFolder::choose(where);
            QVERIFY2(
                placement.error.startsWith(u"Attenzione: il file di configurazione non si può leggere: "_s + config),
                qPrintable(placement.error));
        }
    }

    // A folder that holds none of the archive's files is what an unmounted share looks like.
    void emptyArchive()
    {
        QTemporaryDir dir;
        const QString data = dir.path() + u'/';
        // A folder that does not exist at all also counts as holding no archive.
        QVERIFY(DataFolder::holdsNoArchive(data + u"missing/"_s));
        write(data + u"Guida.pdf"_s, "%PDF");
        QVERIFY(QDir().mkpath(data + u"Backup"_s));
        // The guide and a Backup folder are not archive files, so this folder still counts as
        // empty.
        QVERIFY(DataFolder::holdsNoArchive(data));
        // Each of the three names is enough on its own, and each gets a fresh folder so that none
        // carries over into the next check.
        for (const QString& name : {u"Schedario_Pass.pro"_s, u"Storico_Operazioni.pro"_s, u"unins000.dll"_s}) {
            QTemporaryDir one;
            // A dangling link is enough, so only the name is looked at, not whether the file can
            // be read.
            QVERIFY(QFile::link(u"/nonexistent"_s, one.filePath(name)));
            QVERIFY2(!DataFolder::holdsNoArchive(one.path() + u'/'), qPrintable(name));
        }
    }

    // A data folder of its own gets the first-access password file only while it has none, and
    // the guide whenever its copy differs; the program folder itself is left as it is.
    void provision()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(u"opt/ingressario/"_s);
        const QString data = dir.filePath(u"home/Ingressario/"_s);
        write(program + u"unins000.iniziale"_s, "[Accesso]\r\nPassword=first\r\n");
        write(program + u"Guida.pdf"_s, "%PDF guide 1.0");
        // Built directly rather than through choose, with the data folder apart from the program
        // folder and not yet existing, so provide must create it.
        const DataFolder::Placement placement{program, data, true, false, {}};

        // On the first run unins000.iniziale arrives in the data folder as unins000.dll, and the
        // guide is copied as it is.
        DataFolder::Provision provision = DataFolder::provide(placement);
        QVERIFY(provision.usable);
        QCOMPARE(provision.failed, QStringList());
        QCOMPARE(contentOf(data + u"unins000.dll"_s), "[Accesso]\r\nPassword=first\r\n");
        QCOMPARE(contentOf(data + u"Guida.pdf"_s), "%PDF guide 1.0");

        // The operator changes the password; the program is updated.
        write(data + u"unins000.dll"_s, "[Accesso]\r\nPassword=changed\r\n");
        // A newer guide in the program folder must replace the data folder's copy, while the
        // changed password file stays.
        write(program + u"Guida.pdf"_s, "%PDF guide 1.1");
        provision = DataFolder::provide(placement);
        QCOMPARE(provision.failed, QStringList());
        QCOMPARE(contentOf(data + u"unins000.dll"_s), "[Accesso]\r\nPassword=changed\r\n");
        QCOMPARE(contentOf(data + u"Guida.pdf"_s), "%PDF guide 1.1");
        // Hidden files are listed too, so a stray copy of unins000.iniziale or any leftover file
        // would show up here.
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{u"Guida.pdf"_s, u"unins000.dll"_s}));
    }

    // The portable folder carries the first-access file under its own name: a new program folder
    // unpacked over an old one leaves the changed password as it is.
    void provisionOfThePortableFolder()
    {
        QTemporaryDir dir;
        const QString program = dir.path() + u'/';
        write(program + u"Guida.pdf"_s, "%PDF");
        write(program + u"unins000.iniziale"_s, "[Accesso]\r\nValore=first\r\n");
        // The data folder is the program folder itself, the portable case.
        DataFolder::Provision provision = DataFolder::provide({program, program, false, false, {}});
        QVERIFY(provision.usable);
        QCOMPARE(provision.failed, QStringList());
        QCOMPARE(contentOf(program + u"unins000.dll"_s), "[Accesso]\r\nValore=first\r\n");

        write(program + u"unins000.dll"_s, "[Accesso]\r\nValore=changed\r\n");
        // A new first-access file comes with a new release, but since unins000.dll already exists
        // it is not copied again.
        write(program + u"unins000.iniziale"_s, "[Accesso]\r\nValore=first, new release\r\n");
        provision = DataFolder::provide({program, program, false, false, {}});
        QCOMPARE(provision.failed, QStringList());
        QCOMPARE(contentOf(program + u"unins000.dll"_s), "[Accesso]\r\nValore=changed\r\n");
        // The first-access file stays beside its copy and is not removed.
        QCOMPARE(QDir(program).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{u"Guida.pdf"_s, u"unins000.dll"_s, u"unins000.iniziale"_s}));
    }

    // A data folder that cannot be made (a file is in its way) is not usable.
    void unusableFolder()
    {
        QTemporaryDir dir;
        // A plain file named srv stands where a folder must be made, so srv/ingressario cannot be
        // created.
        write(dir.filePath(u"srv"_s), "a file, not a folder");
        const DataFolder::Provision provision =
            DataFolder::provide({dir.path() + u'/', dir.filePath(u"srv/ingressario/"_s), true, false, {}});
        // Only usable is checked here; which names end up in failed is left open.
        QVERIFY(!provision.usable);
    }
};

// DataFolder needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_DataFolder)
#include "tst_DataFolder.moc"
