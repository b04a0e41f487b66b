// The workbook beside the spreadsheet document, as a spreadsheet program reads it: LibreOffice,
// headless with a profile of its own, turns the .xlsx of an export into CSV, which must hold exactly
// the cells of the .xls written by the same export, each a text as it is (no number, date or
// formula made of it). Python's zipfile reads the parts of the archive where a test looks at them;
// a workbook is never reported written unless it is whole, wherever the temporary folder is and
// whatever the locale.
#include "grids/SpreadsheetExport.h"
#include "grids/SpreadsheetWorkbook.h"
#include "tests/grids/SpreadsheetFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedSeams.h"

#include "archives/Win1252.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <array>
#include <clocale>
#include <cstdio>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

using namespace Qt::StringLiterals;
using namespace SpreadsheetFixture;

namespace {

using Table = QList<QStringList>;

const QString FirstQuestion = u"L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di "
                              u"schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?"_s;
const QString OpenQuestion =
    u"Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?"_s;

const QString SheetPart = u"xl/worksheets/sheet1.xml"_s;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What the tests ask of an archive, in Python (zipfile checks every part's CRC and sizes):
//   read ARCHIVE PART...   the parts' bytes, one after the other; fails unless the archive is whole
//   flip ARCHIVE           one byte changed in the middle of the sheet's compressed bytes
//   halfsheet ARCHIVE      the archive written anew, well-formed, with the first half of the sheet
//   empty ARCHIVE          the archive written anew, well-formed, with every part empty
const QString ZipTool = uR"(
import struct, sys, zipfile
mode, path = sys.argv[1], sys.argv[2]
sheet = 'xl/worksheets/sheet1.xml'
with zipfile.ZipFile(path) as z:
    if mode == 'read':
        bad = z.testzip()
        if bad is not None:
            sys.exit('damaged part: ' + bad)
        sys.stdout.buffer.write(b''.join(z.read(n) for n in sys.argv[3:]))
        sys.exit(0)
    parts = [(i.filename, z.read(i)) for i in z.infolist()]
    info = z.getinfo(sheet)
if mode == 'flip':
    data = bytearray(open(path, 'rb').read())
    at = info.header_offset
    name, extra = struct.unpack('<HH', data[at + 26:at + 30])
    data[at + 30 + name + extra + info.compress_size // 2] ^= 0x55
    open(path, 'wb').write(data)
else:
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            z.writestr(name, b'' if mode == 'empty' else data[:len(data) // 2] if name == sheet else data)
)"_s;

// Runs the tool above; the bytes it wrote, or a null array when it failed.
QByteArray zipTool(const QStringList& arguments)
{
    const QString python = QStandardPaths::findExecutable(u"python3"_s);
    if (python.isEmpty())
        return QByteArray();
    QProcess p;
    p.start(python, QStringList{u"-c"_s, ZipTool} + arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << "python3" << arguments << p.readAllStandardError();
        return QByteArray();
    }
    QByteArray out = p.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

// The given parts of a whole archive; null when the archive is damaged.
QByteArray partsOf(const QString& archive, const QStringList& parts)
{
    return zipTool(QStringList{u"read"_s, archive} + parts);
}

// A grid of `rows` rows whose cells tell where they are.
std::unique_ptr<StringGridModel> numberedGrid(int rows)
{
    QList<QStringList> cells;
    for (int r = 0; r < rows; ++r)
        cells << QStringList{u"B-%1"_s.arg(r, 5, 10, QChar(u'0')), u"nota %1"_s.arg(r)};
    return gridOf(cells);
}

// The text of a cell of the document: Windows-1252 bytes with character references.
QString documentText(QByteArrayView bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b != '&') {
            text += uchar(b) < 0x80 ? QString(QChar(char16_t(b))) : Win1252::decode(&b, 1);
            continue;
        }
        const qsizetype end = bytes.indexOf(';', i);
        const QByteArrayView name = bytes.sliced(i + 1, end - i - 1);
        if (name == "lt")
            text += u'<';
        else if (name == "gt")
            text += u'>';
        else if (name == "amp")
            text += u'&';
        else if (name == "quot")
            text += u'"';
        else if (name.startsWith('#'))
            text += QString::fromUcs4(std::array{char32_t(name.sliced(1).toUInt())}.data(), 1);
        else
            text += u"<unknown entity>"_s;
        i = end;
    }
    return text;
}

// The rows of the document's table, header row first, each cell as the program put it there.
Table documentTable(const QByteArray& document)
{
    Table table;
    static const QRegularExpression row(u"<tr>(.*?)</tr>"_s);
    static const QRegularExpression cell(u"<td[^>]*>(.*?)</td>"_s);
    // Read as Latin-1 so that every byte is one character and goes back unchanged.
    const QString latin = QString::fromLatin1(document);
    for (const auto& r : row.globalMatch(latin)) {
        QStringList cells;
        for (const auto& c : cell.globalMatch(r.captured(1)))
            cells << documentText(c.captured(1).toLatin1());
        table << cells;
    }
    return table;
}

// The rows of a CSV text (comma, double quotes doubled inside quoted fields).
Table csvTable(const QString& csv)
{
    Table table;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            if (c == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            row << field;
            table << row;
            row.clear();
            field.clear();
        } else if (c != u'\r') {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        table << (row << field);
    return table;
}

// The file LibreOffice makes of `file` with the filter `to`, in `into`; empty when it failed.
QString convert(const QString& soffice, const QString& file, const QString& to, const QString& into)
{
    QTemporaryDir profile;
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(soffice, {u"-env:UserInstallation="_s + QUrl::fromLocalFile(profile.path()).toString(),
                           u"--headless"_s, u"--norestore"_s, u"--convert-to"_s, to, u"--outdir"_s, into, file});
    if (!office.waitForFinished(180000)) {
        office.kill();
        office.waitForFinished();
        qWarning() << "soffice did not finish";
        return QString();
    }
    const QString made = into + u'/' + QFileInfo(file).completeBaseName() + u'.' + to.section(u':', 0, 0);
    if (!QFileInfo::exists(made))
        qWarning() << "soffice made nothing:" << office.readAll();
    return QFileInfo::exists(made) ? made : QString();
}

// What LibreOffice's flat document (.fods) says of the worksheet's frame.
struct Frame
{
    QStringList sheets;
    QList<double> columnInches; // of the columns given a style of their own, in order
    QList<QList<bool>> bold;    // per row and cell that holds a text
    QStringList notTextCells;   // "row,cell: type" of every cell with content that is no text cell
};

Frame frameOf(const QByteArray& fods)
{
    Frame f;
    QHash<QString, double> columnWidths;
    QSet<QString> boldStyles, textStyles, textFormats;
    QString style;
    QXmlStreamReader xml(fods);
    int row = -1, cell = 0;
    bool inTable = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            if (xml.isEndElement() && xml.name() == u"table")
                inTable = false;
            continue;
        }
        const auto a = xml.attributes();
        const QStringView name = xml.name();
        if (name == u"style") {
            style = a.value(QLatin1StringView("style:name")).toString();
            if (textFormats.contains(a.value(QLatin1StringView("style:data-style-name")).toString()))
                textStyles.insert(style);
        } else if (name == u"text-style") {
            textFormats.insert(a.value(QLatin1StringView("style:name")).toString());
        } else if (name == u"table-column-properties") {
            const QStringView width = a.value(QLatin1StringView("style:column-width"));
            if (width.endsWith(u"in"))
                columnWidths.insert(style, width.chopped(2).toDouble());
        } else if (name == u"text-properties" && a.value(QLatin1StringView("fo:font-weight")) == u"bold") {
            boldStyles.insert(style);
        } else if (name == u"table") {
            f.sheets << a.value(QLatin1StringView("table:name")).toString();
            inTable = true;
            row = -1;
        } else if (inTable && name == u"table-column" &&
                   !a.hasAttribute(QLatin1StringView("table:number-columns-repeated"))) {
            f.columnInches << columnWidths.value(a.value(QLatin1StringView("table:style-name")).toString());
        } else if (inTable && name == u"table-row") {
            ++row;
            cell = 0;
            f.bold.append(QList<bool>());
        } else if (inTable && name == u"table-cell") {
            const QString cellStyle = a.value(QLatin1StringView("table:style-name")).toString();
            const QStringView type = a.value(QLatin1StringView("office:value-type"));
            if (!type.isEmpty()) {
                f.bold.last() << boldStyles.contains(cellStyle);
                if (type != u"string" || !textStyles.contains(cellStyle))
                    f.notTextCells << u"%1,%2: %3"_s.arg(row).arg(cell).arg(type);
            }
            ++cell;
        }
    }
    // The sheet's empty rows after the last one written.
    while (!f.bold.isEmpty() && f.bold.last().isEmpty())
        f.bold.removeLast();
    return f;
}

} // namespace

class TestSpreadsheetWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void spreadsheetProgramReadsTheDocumentsCells();
    void sheetNameWidthsAndTextCells();
    void fullTemporaryFolder();
    void writesThatFailUnseenAreNoSuccess();
    void damagedWorkbookIsNotWhole_data();
    void damagedWorkbookIsNotWhole();
    void numbersFollowNoLocale();

private:
    QString m_soffice;
    std::unique_ptr<TestContext> m_export;
    QTemporaryDir m_converted;
};

// Texts a spreadsheet program would make something else of, were they not text cells, and the
// characters of markup, CSV and the code page; one export of them for every test.
const Table Cards = {
    {u"00012"_s, u"=1+1"_s},
    {u"+39 02 1234"_s, u"-5"_s},
    {u"=SOMMA(A1:A2)"_s, u"1e5"_s},
    {u"12/03/2025"_s, u"0,50"_s},
    {u"Badge <vip> & \"ospiti\""_s, u"l'archivio; a, b"_s},
    {u"€ 5 – Città più"_s, u"VERO"_s},
    {QString(), QString()},
};

void TestSpreadsheetWorkbook::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(u"soffice"_s);
    auto grid = gridOf(Cards);
    // An edited cell, with characters outside the code page.
    QVERIFY(grid->setData(grid->index(6, 2), u"  Łódź 😀  "_s));
    m_export = std::make_unique<TestContext>();
    TestContext& t = *m_export;
    t.messages.answers << true << false;
    Spreadsheet::run(nullptr, t.ctx,
                     {u"Schedario_Pass.xls"_s,
                      u"Schedario Pass"_s,
                      {{u"Numero identificativo"_s, 250}, {u"Note"_s, 350}},
                      grid.get(),
                      {1, 2}});
    QCOMPARE(t.messages.calls.size(), 2);
}

void TestSpreadsheetWorkbook::spreadsheetProgramReadsTheDocumentsCells()
{
    if (m_soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    Table expected = {{u"Numero identificativo"_s, u"Note"_s}};
    expected += Cards;
    expected.last() = {QString(), u"Łódź 😀"_s};
    const Table document = documentTable(readAll(m_export->ctx.file(u"Schedario_Pass.xls"_s)));
    QCOMPARE(document, expected);

    const QString csv = convert(m_soffice, m_export->ctx.file(u"Schedario_Pass.xlsx"_s),
                                u"csv:Text - txt - csv (StarCalc):44,34,76"_s, m_converted.path());
    QVERIFY(!csv.isEmpty());
    QCOMPARE(csvTable(QString::fromUtf8(readAll(csv))), document);
}

void TestSpreadsheetWorkbook::sheetNameWidthsAndTextCells()
{
    if (m_soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    const QString fods =
        convert(m_soffice, m_export->ctx.file(u"Schedario_Pass.xlsx"_s), u"fods"_s, m_converted.path());
    QVERIFY(!fods.isEmpty());
    const Frame f = frameOf(readAll(fods));
    QCOMPARE(f.sheets, QStringList{u"Schedario Pass"_s});
    // The document's widths are pixels, which LibreOffice shows at 72 to the inch.
    QCOMPARE(f.columnInches.size(), 2);
    QCOMPARE(qRound(f.columnInches[0] * 72), 250);
    QCOMPARE(qRound(f.columnInches[1] * 72), 350);
    // The header row in bold, the data rows not; every cell a text with the text format.
    QCOMPARE(f.bold.size(), 8);
    QCOMPARE(f.bold[0], (QList<bool>{true, true}));
    QCOMPARE(f.bold[1], (QList<bool>{false, false}));
    QCOMPARE(f.bold[7], QList<bool>{false});
    QCOMPARE(f.notTextCells, QStringList());
}

// The system's temporary folder is no place of the export's: a full one changes nothing of the
// workbook, which is written whole and replaces the old one.
void TestSpreadsheetWorkbook::fullTemporaryFolder()
{
#ifndef Q_OS_LINUX
    QSKIP("A file system of a given size is mounted only on Linux");
#else
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString tmpdir = temporary.path();
    const QByteArray at = QFile::encodeName(tmpdir);
    if (mount("tmpfs", at.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("A tmpfs cannot be mounted here (root is needed)");
    const auto unmount = qScopeGuard([&] { umount2(at.constData(), MNT_DETACH); });
    // Filled to the last byte; a new file can still be made there, but nothing written into it.
    QFile filler(temporary.filePath(u"filler"_s));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    QFile probe(temporary.filePath(u"probe"_s));
    QVERIFY(probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QCOMPARE(probe.write("x", 1), qint64(-1));
    probe.close();
    QVERIFY(probe.remove());

    // The data folder, made before the temporary folder is changed.
    TestContext t;
    const QString workbook = t.ctx.file(u"Schedario_Pass.xlsx"_s);
    QVERIFY(writeAll(workbook, "old workbook"));
    QCOMPARE(QFileInfo(workbook).size(), 12);

    const QByteArray savedTmpdir = qgetenv("TMPDIR");
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const auto restoreTmpdir = [&] {
        if (hadTmpdir)
            qputenv("TMPDIR", savedTmpdir);
        else
            qunsetenv("TMPDIR");
    };
    auto restore = qScopeGuard(restoreTmpdir);
    qputenv("TMPDIR", QFile::encodeName(tmpdir));
    const QStringList tmpdirBefore = QDir(tmpdir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const int rows = 2000;
    auto grid = numberedGrid(rows);
    t.messages.answers << true << false;
    Spreadsheet::run(
        nullptr, t.ctx,
        {u"Schedario_Pass.xls"_s, u"Schedario Pass"_s, {{u"Codice"_s, 250}, {u"Note"_s, 350}}, grid.get(), {1, 2}});
    restore.dismiss();
    restoreTmpdir();

    QCOMPARE(t.messages.texts(), (QStringList{FirstQuestion, OpenQuestion}));
    const QByteArray sheet = partsOf(workbook, {SheetPart});
    QVERIFY(!sheet.isNull());
    QCOMPARE(sheet.count("<row "), rows + 1);
    QVERIFY(sheet.contains("<t>B-01999</t>"));
    QVERIFY(sheet.trimmed().endsWith("</worksheet>"));
    // Nothing left behind, here or there.
    QCOMPARE(QDir(t.ctx.programFolder).entryList(QDir::Files),
             (QStringList{u"Schedario_Pass.xls"_s, u"Schedario_Pass.xlsx"_s}));
    QCOMPARE(QDir(tmpdir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), tmpdirBefore);
#endif
}

// The library checks no write into its own files: when they cannot grow (a disk that fills while
// it writes), it closes a well-formed archive of parts cut short. That is no workbook written.
void TestSpreadsheetWorkbook::writesThatFailUnseenAreNoSuccess()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The sheet's XML is several times the limit; its compressed archive well within it.
    const int rows = 30000;
    const QString path = dir.filePath(u"book.xlsx"_s);
    bool written = true;
    {
        FileSizeLimit full(1024 * 1024);
        QVERIFY(full.isActive());
        written = Spreadsheet::writeWorkbook(
            path, u"Foglio"_s, {{u"Codice"_s, 250}, {u"Note"_s, 350}}, rows,
            [](qint64 row, int cell) { return cell == 0 ? u"B-%1"_s.arg(row, 5, 10, QChar(u'0')) : u"nota"_s; });
    }
    if (written) {
        // Show what was reported as written.
        const QByteArray sheet = partsOf(path, {SheetPart});
        qWarning() << "reported written:" << QFileInfo(path).size() << "bytes, sheet of" << sheet.size() << "bytes and"
                   << sheet.count("<row ") << "rows";
    }
    QVERIFY(!written);

    // Without the limit the same workbook is written whole.
    QVERIFY(Spreadsheet::writeWorkbook(
        path, u"Foglio"_s, {{u"Codice"_s, 250}, {u"Note"_s, 350}}, rows,
        [](qint64 row, int cell) { return cell == 0 ? u"B-%1"_s.arg(row, 5, 10, QChar(u'0')) : u"nota"_s; }));
    QCOMPARE(partsOf(path, {SheetPart}).count("<row "), rows + 1);
}

void TestSpreadsheetWorkbook::damagedWorkbookIsNotWhole_data()
{
    QTest::addColumn<QString>("damage"); // a mode of the zip tool, "cut" or nothing
    QTest::addColumn<int>("rowsAsked");  // the data rows the check is told of
    QTest::addColumn<bool>("whole");
    QTest::newRow("as written") << QString() << 300 << true;
    QTest::newRow("a row fewer than told") << QString() << 301 << false;
    QTest::newRow("no rows at all") << QString() << 0 << false;
    QTest::newRow("the archive's end cut off") << u"cut"_s << 300 << false;
    QTest::newRow("a byte of the sheet changed") << u"flip"_s << 300 << false;
    QTest::newRow("the sheet cut in half, the archive whole") << u"halfsheet"_s << 300 << false;
    QTest::newRow("every part empty") << u"empty"_s << 300 << false;
}

void TestSpreadsheetWorkbook::damagedWorkbookIsNotWhole()
{
    QFETCH(QString, damage);
    QFETCH(int, rowsAsked);
    QFETCH(bool, whole);
    if (QStandardPaths::findExecutable(u"python3"_s).isEmpty())
        QSKIP("python3 is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"book.xlsx"_s);
    QVERIFY(Spreadsheet::writeWorkbook(path, u"Foglio"_s, {{u"Codice"_s, 250}}, 300,
                                       [](qint64 row, int) { return u"B-%1"_s.arg(row); }));
    if (damage == u"cut") {
        QVERIFY(QFile::resize(path, QFileInfo(path).size() - 10));
    } else if (!damage.isEmpty()) {
        QVERIFY(!zipTool({damage, path}).isNull());
        // The archive as damaged is still one that the tool reads, unless its bytes are changed.
        QCOMPARE(partsOf(path, {SheetPart}).isNull(), damage == u"flip");
    }
    QCOMPARE(Spreadsheet::isWholeWorkbook(path, rowsAsked), whole);
}

// On an Italian desktop the C library writes numbers with a decimal comma: the numbers in the
// workbook's XML must keep the point all the same, and the locale of the program must be as it was.
void TestSpreadsheetWorkbook::numbersFollowNoLocale()
{
    if (!std::setlocale(LC_ALL, "it_IT.UTF-8"))
        QSKIP("The locale it_IT.UTF-8 is not available (scripts/setup-deps.sh test makes it)");
    const auto restore = qScopeGuard([] { std::setlocale(LC_ALL, "C"); });
    char italian[16];
    std::snprintf(italian, sizeof italian, "%.1f", 0.5);
    QCOMPARE(QByteArray(italian), QByteArray("0,5"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"book.xlsx"_s);
    QVERIFY(Spreadsheet::writeWorkbook(path, u"Foglio"_s, {{u"Codice"_s, 250}, {u"Note"_s, 350}}, 2,
                                       [](qint64 row, int cell) { return u"%1,%2"_s.arg(row).arg(cell); }));
    std::snprintf(italian, sizeof italian, "%.1f", 0.5);
    QCOMPARE(QByteArray(italian), QByteArray("0,5"));

    const QByteArray sheet = partsOf(path, {SheetPart});
    if (sheet.isNull())
        QSKIP("python3 is not installed");
    // The column widths (in characters) and the page margins (in inches) the library writes.
    QVERIFY2(sheet.contains("width=\"35.7109375\""), sheet.constData());
    QVERIFY2(sheet.contains("left=\"0.7\""), sheet.constData());
    static const QRegularExpression commaNumber(uR"(="-?[0-9]+,[0-9]+")"_s);
    const QString everyPart =
        QString::fromUtf8(partsOf(path, {u"[Content_Types].xml"_s, u"xl/workbook.xml"_s, u"xl/styles.xml"_s, SheetPart,
                                         u"docProps/app.xml"_s, u"docProps/core.xml"_s, u"xl/theme/theme1.xml"_s}));
    QVERIFY(!everyPart.isEmpty());
    QCOMPARE(commaNumber.match(everyPart).captured(), QString());
}

QTEST_MAIN(TestSpreadsheetWorkbook)
#include "tst_SpreadsheetWorkbook.moc"
