#include "app/DataFolder.h"

#include "archives/CardFile.h"
#include "archives/HistoryFile.h"
#include "archives/IniText.h"
#include "archives/PasswordStore.h"
#include "archives/SafeOpen.h"
#include "archives/WholeFileWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QString withSeparator(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

// `path` as given, with a leading "~" standing for the home folder and a relative path taken
// against `base`.
QString resolved(const QString& path, const QString& home, const QString& base)
{
    QString p = path.trimmed();
    if (p == u"~"_s || p.startsWith(u"~/"_s))
        p = home + p.mid(1);
    return withSeparator(QDir(base).absoluteFilePath(p));
}

// The configuration file's text; empty when there is none. A file that is not a plain file (a
// pipe, a folder, a link) is not read, the start must never block on it, and is told in `error`:
// taking no configuration would silently put the data elsewhere.
QByteArray configurationText(const QString& configFile, QString* error)
{
    SafeOpen::Kind kind = SafeOpen::Kind::Other;
    QString why;
    const std::optional<QByteArray> text = SafeOpen::readSmallRegularFile(configFile, qint64(1) << 20, &why, &kind);
    if (!text && kind != SafeOpen::Kind::Missing)
        *error = u"Attenzione: il file di configurazione non si può leggere: %1."_s.arg(why);
    return text.value_or(QByteArray());
}

// The 1-based number of the line of `content` that holds `rawValue` after its "=", for messages.
int lineOf(const QByteArray& content, const QString& rawValue)
{
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && QString::fromLatin1(line.mid(eq + 1)) == rawValue)
            return int(i + 1);
    }
    return 0;
}
QByteArray contentOf(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

// The parser's complaint in the program's own words: it runs before any translation is loaded,
// and the toolkit's texts are English.
QString optionError(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.size() == 1)
        return u"Opzione sconosciuta: %1"_s.arg(unknown.constFirst());
    if (!unknown.isEmpty())
        return u"Opzioni sconosciute: %1"_s.arg(unknown.join(u", "_s));
    // A known option given a value it does not take ("--verifica=sì").
    for (const QString& argument : arguments.mid(1)) {
        if (argument == u"--"_s)
            break;
        static const QRegularExpression withValue(u"^--?([^=]+)=.*$"_s);
        if (const auto match = withValue.match(argument); match.hasMatch() && match.captured(1) != u"cartella"_s)
            return u"L'opzione --%1 non prevede un valore"_s.arg(match.captured(1));
    }
    // The one option that takes a value came last, without it.
    return u"Manca il valore dell'opzione --cartella"_s;
}

} // namespace

namespace DataFolder {

StartOptions parseStartOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption folder(u"cartella"_s, QString(), u"cartella"_s);
    const QCommandLineOption version(u"version"_s);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption check(u"verifica"_s);
    const QCommandLineOption newArchive(u"nuovo-archivio"_s);
    parser.addOptions({folder, version, help, check, newArchive});

    StartOptions options;
    if (!parser.parse(arguments))
        options.error = optionError(parser, arguments);
    else if (!parser.positionalArguments().isEmpty())
        options.error = u"Argomento non previsto: %1"_s.arg(parser.positionalArguments().constFirst());
    options.folder = parser.value(folder);
    options.version = parser.isSet(version);
    options.help = parser.isSet(help);
    options.check = parser.isSet(check);
    options.newArchive = parser.isSet(newArchive);
    return options;
}

QString helpText()
{
    return u"Uso: ingressario [--cartella CARTELLA] [--nuovo-archivio] [--verifica] [--version] [--help]\n"
           "\n"
           "  --cartella CARTELLA  la cartella dei dati (schedario, storico, password, copie\n"
           "                       di sicurezza). Predefinita: la cartella del programma per\n"
           "                       la cartella portatile; per il programma installato dal\n"
           "                       pacchetto, la chiave \"cartella\" di /etc/ingressario.conf,\n"
           "                       altrimenti ~/Ingressario.\n"
           "  --nuovo-archivio     conferma che una cartella dei dati indicata e vuota deve\n"
           "                       diventare un nuovo archivio (altrimenti il programma lo\n"
           "                       chiede: una cartella vuota è spesso una condivisione non\n"
           "                       collegata).\n"
           "  --verifica           avvia il programma fino alla finestra di accesso, scrive\n"
           "                       cosa ha mostrato e termina (per controllare un'installazione).\n"
           "  --version            scrive la versione e termina.\n"
           "  --help               scrive questo aiuto e termina.\n"_s;
}

ConfiguredFolder configuredFolder(const QByteArray& configuration, const QString& configFile)
{
    ConfiguredFolder out;
    const QString raw = IniText::value(configuration, QLatin1StringView(DataFolder::ConfigSection),
                                       QLatin1StringView(DataFolder::ConfigKey));
    if (raw.isNull())
        return out;
    // The settings editor reads single-byte text; the path itself is UTF-8, as the system's are.
    QString value = QString::fromUtf8(raw.toLatin1()).trimmed();
    // A comment after the value begins at a blank: "/srv/dati#1" keeps its "#".
    static const QRegularExpression comment(u"\\s[#;].*$"_s);
    value.remove(comment);
    value = value.trimmed();
    if (!value.isEmpty() && (value.front() == u'"' || value.front() == u'\'')) {
        const QChar quote = value.front();
        if (value.size() < 2 || value.back() != quote || value.mid(1, value.size() - 2).contains(quote)) {
            out.error = u"Attenzione: il valore della chiave %1 alla riga %2 di %3 non è valido: %4"_s.arg(
                QLatin1StringView(DataFolder::ConfigKey), QString::number(lineOf(configuration, raw)),
                QDir::toNativeSeparators(configFile), raw.trimmed());
            return out;
        }
        value = value.mid(1, value.size() - 2);
    }
    out.folder = value;
    return out;
}

Placement choose(const Where& where)
{
    Placement placement;
    placement.programFolder = withSeparator(where.programFolder);
    placement.installed = QFileInfo::exists(placement.programFolder + QLatin1StringView(MarkerName));
    if (!where.optionFolder.trimmed().isEmpty()) {
        placement.dataFolder = resolved(where.optionFolder, where.home, where.workingFolder);
        placement.named = true;
    } else if (!placement.installed) {
        placement.dataFolder = placement.programFolder;
    } else {
        QString unreadable;
        const ConfiguredFolder fromConfig =
            configuredFolder(configurationText(where.configFile, &unreadable), where.configFile);
        placement.error = unreadable.isEmpty() ? fromConfig.error : unreadable;
        placement.named = !fromConfig.folder.isEmpty();
        // The configuration file is IT's, not the operator's: a relative path there is taken
        // from the home folder, never from wherever the program happened to be started.
        placement.dataFolder =
            resolved(placement.named ? fromConfig.folder : QLatin1StringView(DefaultName), where.home, where.home);
    }
    return placement;
}

bool holdsNoArchive(const QString& dataFolder)
{
    for (const auto* name : {CardFile::FileName, HistoryFile::FileName, PasswordStore::FileName}) {
        const QFileInfo file(dataFolder + QLatin1StringView(name));
        if (file.exists() || file.isSymLink())
            return false;
    }
    return true;
}

QString accessProblem(const QString& dataFolder, bool write)
{
    const QByteArray path = QFile::encodeName(dataFolder);
    struct stat info
    {
    };
    if (::stat(path.constData(), &info) != 0) {
        // A folder still to be made is no problem yet: making it will tell.
        return errno == ENOENT || errno == ENOTDIR
                   ? QString()
                   : u"non è leggibile (%1)"_s.arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!S_ISDIR(info.st_mode))
        return u"non è una cartella"_s;
    if (::access(path.constData(), R_OK | X_OK) != 0)
        return u"non è leggibile (%1)"_s.arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (write && ::access(path.constData(), W_OK) != 0)
        return u"non è scrivibile (%1)"_s.arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

Provision provide(const Placement& placement)
{
    Provision provision;
    provision.usable = QDir().mkpath(placement.dataFolder);
    if (!provision.usable)
        return provision;
    const bool ownFolder = QFileInfo(placement.dataFolder) == QFileInfo(placement.programFolder);

    // The first-access file, or in a program folder laid out before it had one, the password file
    // that the program folder itself holds.
    const QString password = QLatin1StringView(PasswordStore::FileName);
    const QFileInfo present(placement.dataFolder + password);
    if (!present.exists() && !present.isSymLink()) {
        QString source = placement.programFolder + QLatin1StringView(FirstAccessName);
        if (!QFileInfo(source).isFile() && !ownFolder)
            source = placement.programFolder + password;
        if (QFileInfo(source).isFile()) {
            bool read = false;
            const QByteArray content = contentOf(source, &read);
            if (!read || !writeWholeFile(placement.dataFolder + password, content, placement.dataFolder))
                provision.failed.append(password);
        }
    }
    if (ownFolder)
        return provision;

    const QString guide = QLatin1StringView(GuideName);
    bool read = false;
    const QByteArray content = contentOf(placement.programFolder + guide, &read);
    if (read) {
        bool present = false;
        if (contentOf(placement.dataFolder + guide, &present) != content || !present) {
            if (!writeWholeFile(placement.dataFolder + guide, content, placement.dataFolder))
                provision.failed.append(guide);
        }
    }
    return provision;
}

} // namespace DataFolder
