#include "grids/SpreadsheetWorkbook.h"

#include "archives/Win1252.h"
#include "grids/StringGridModel.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>
#include <zlib.h>

#include <array>
#include <clocale>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Spreadsheet {

namespace {

// The most characters a cell of a worksheet holds; a longer text (only an edited cell can be one)
// is cut there rather than failing the whole export.
constexpr qsizetype MostCharactersPerCell = 32767;

// The UTF-8 bytes of each Windows-1252 byte.
struct Utf8Of
{
    std::array<char, 3> bytes;
    quint8 size;
};

std::array<Utf8Of, 256> makeUtf8Table()
{
    std::array<Utf8Of, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QByteArray utf8 = Win1252::decode(&byte, 1).toUtf8();
        // decode() trims, so the blanks and control codes come back empty: they are ASCII and
        // stand for themselves.
        const QByteArray bytes = b < 0x80 ? QByteArray(1, byte) : utf8;
        table[size_t(b)].size = quint8(bytes.size());
        std::copy(bytes.begin(), bytes.end(), table[size_t(b)].bytes.begin());
    }
    return table;
}

// A cell's text as the library takes it: UTF-8 ending in a NUL. A NUL inside the text (which no
// worksheet can hold) is left out rather than cutting the text there.
void putFieldBytes(std::string& out, QByteArrayView bytes)
{
    static const std::array<Utf8Of, 256> table = makeUtf8Table();
    out.clear();
    for (const char b : bytes) {
        if (uchar(b) < 0x80) {
            if (b != '\0')
                out += b;
        } else {
            const Utf8Of& u = table[uchar(b)];
            out.append(u.bytes.data(), u.size);
        }
    }
}

void putText(std::string& out, QStringView text)
{
    if (text.size() > MostCharactersPerCell) {
        qsizetype cut = MostCharactersPerCell;
        if (text[cut - 1].isHighSurrogate())
            --cut;
        text = text.first(cut);
    }
    const QByteArray utf8 = text.toUtf8();
    out.clear();
    for (const char b : utf8) {
        if (b != '\0')
            out += b;
    }
}

// One cell of a data row: the bytes of a field as read, or a text.
struct Cell
{
    bool isText = false;
    QByteArrayView bytes;
    QString text;
};

// The library formats the numbers it writes into the XML (column widths, page margins) with the C
// library's printf, which follows the locale: on an Italian desktop "35,7109375", which strict
// readers refuse. While one of these lives, the calling thread formats numbers in the C locale, its
// other categories as they were; other threads (the windows) are not touched.
class CNumbersOnThisThread
{
public:
    CNumbersOnThisThread()
    {
        const locale_t base = duplocale(uselocale(locale_t(0)));
        if (base == locale_t(0))
            return;
        m_numbers = newlocale(LC_NUMERIC_MASK, "C", base);
        if (m_numbers == locale_t(0)) {
            freelocale(base);
            return;
        }
        m_previous = uselocale(m_numbers);
    }
    ~CNumbersOnThisThread()
    {
        if (m_numbers != locale_t(0)) {
            uselocale(m_previous);
            freelocale(m_numbers);
        }
    }
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

    bool isActive() const { return m_numbers != locale_t(0); }

private:
    locale_t m_numbers = locale_t(0);
    locale_t m_previous = locale_t(0);
};

// Closes (and so frees) the workbook in every case; only a close that wrote the file counts.
class Workbook
{
public:
    Workbook(const QString& path)
    {
        // The library's temporary files (each row as it goes, then each part of the archive) go
        // beside the file being written, in the staging folder: the system's temporary folder may be
        // full or small, and the library checks no write into them, so that a full one gives a
        // workbook of empty parts that it reports as written.
        m_tmpdir = QFile::encodeName(QFileInfo(path).absolutePath());
        lxw_workbook_options options = {};
        // Each row goes to the library's temporary file as soon as the next one starts, and every
        // text is written in its cell rather than in a table of all the workbook's texts.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return m_book; }
    bool close()
    {
        lxw_workbook* book = m_book;
        m_book = nullptr;
        return book && workbook_close(book) == LXW_NO_ERROR;
    }

private:
    QByteArray m_tmpdir;
    lxw_workbook* m_book = nullptr;
};

template <typename CellOf>
bool writeSheet(const QString& path, const QString& sheetName, const QList<HeaderCell>& headers, qint64 rowCount,
                const CellOf& cellOf)
{
    // The header row and every data row must fit in the worksheet.
    if (rowCount >= qint64(LXW_ROW_MAX) || headers.size() > LXW_COL_MAX)
        return false;
    // Declared before the workbook: the numbers keep the C locale until it is closed.
    const CNumbersOnThisThread numbers;
    if (!numbers.isActive())
        return false;
    Workbook book(path);
    if (!book.get())
        return false;
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), name.constData());
    lxw_format* text = workbook_add_format(book.get());
    lxw_format* header = workbook_add_format(book.get());
    if (!sheet || !text || !header)
        return false;
    // "@": the text format, so that what the operator types into a cell later stays a text too.
    format_set_num_format(text, "@");
    format_set_num_format(header, "@");
    format_set_bold(header);

    std::string utf8;
    for (int column = 0; column < headers.size(); ++column) {
        const lxw_col_t col = lxw_col_t(column);
        putText(utf8, headers[column].label);
        if (worksheet_set_column_pixels(sheet, col, col, quint32(headers[column].width), nullptr) != LXW_NO_ERROR ||
            worksheet_write_string(sheet, 0, col, utf8.c_str(), header) != LXW_NO_ERROR)
            return false;
    }
    Cell cell;
    for (qint64 row = 0; row < rowCount; ++row) {
        const lxw_row_t r = lxw_row_t(row + 1);
        for (int column = 0; column < headers.size(); ++column) {
            cellOf(row, column, cell);
            if (cell.isText)
                putText(utf8, cell.text);
            else
                putFieldBytes(utf8, cell.bytes);
            if (worksheet_write_string(sheet, r, lxw_col_t(column), utf8.c_str(), text) != LXW_NO_ERROR)
                return false;
        }
    }
    return book.close() && isWholeWorkbook(path, rowCount);
}

// Little-endian fields of the archive's records.
quint16 u16(const char* p)
{
    return quint16(uchar(p[0]) | uchar(p[1]) << 8);
}

quint32 u32(const char* p)
{
    return quint32(u16(p)) | quint32(u16(p + 2)) << 16;
}

// Reads `size` bytes at `at`; empty when they are not all there.
QByteArray readAt(QFile& file, qint64 at, qint64 size)
{
    if (at < 0 || size < 0 || at + size > file.size() || !file.seek(at))
        return QByteArray();
    QByteArray bytes = file.read(size);
    return bytes.size() == size ? bytes : QByteArray();
}

// One entry of the archive's central directory.
struct Entry
{
    std::string name;
    quint16 method;
    quint32 crc;
    qint64 packed;
    qint64 size;
    qint64 dataAt; // where its compressed bytes begin, after its local header
};

// Inflates the worksheet's entry and checks what it holds: its recorded size and checksum, the
// number of rows, and its closing tag at the end.
bool worksheetHolds(QFile& file, const Entry& sheet, qint64 rows)
{
    if (sheet.method != Z_DEFLATED || !file.seek(sheet.dataAt))
        return false;
    z_stream z = {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, inflateEnd);
    constexpr qint64 Chunk = 256 * 1024;
    std::vector<char> in(Chunk), out(Chunk);
    qint64 left = sheet.packed;
    uLong crc = crc32(0, nullptr, 0);
    qint64 produced = 0;
    qint64 rowsSeen = 0;
    // How much of "<row " the bytes so far end with (a text's "<" is written as "&lt;").
    constexpr std::string_view RowTag = "<row ";
    size_t matched = 0;
    std::string tail; // the last bytes of the worksheet
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0) {
            if (left == 0)
                return false;
            const qint64 got = file.read(in.data(), qMin(left, Chunk));
            if (got <= 0)
                return false;
            left -= got;
            z.next_in = reinterpret_cast<Bytef*>(in.data());
            z.avail_in = uInt(got);
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            return false;
        const size_t n = out.size() - z.avail_out;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data()), uInt(n));
        produced += qint64(n);
        for (size_t i = 0; i < n; ++i) {
            const char c = out[i];
            matched = c == RowTag[matched] ? matched + 1 : c == RowTag[0] ? 1 : 0;
            if (matched == RowTag.size()) {
                ++rowsSeen;
                matched = 0;
            }
        }
        tail.append(out.data(), n);
        if (tail.size() > 64)
            tail.erase(0, tail.size() - 64);
    }
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' '))
        tail.pop_back();
    return left == 0 && z.avail_in == 0 && produced == sheet.size && crc == sheet.crc && rowsSeen == rows + 1 &&
           tail.ends_with("</worksheet>");
}

} // namespace

bool isWholeWorkbook(const QString& path, qint64 rowCount)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // The end-of-archive record: 22 bytes and a comment of at most 65,535, at the very end.
    constexpr qint64 EndRecord = 22;
    if (size < EndRecord)
        return false;
    const qint64 tailAt = qMax<qint64>(0, size - EndRecord - 65535);
    const QByteArray tail = readAt(file, tailAt, size - tailAt);
    if (tail.isEmpty())
        return false;
    qsizetype end = tail.size() - EndRecord;
    while (end >= 0 &&
           !(tail.sliced(end, 4) == "PK\x05\x06" && end + EndRecord + u16(tail.constData() + end + 20) == tail.size()))
        --end;
    if (end < 0)
        return false;
    const char* e = tail.constData() + end;
    const qint64 endAt = tailAt + end;
    const quint16 entries = u16(e + 10);
    const qint64 directorySize = u32(e + 12);
    const qint64 directoryAt = u32(e + 16);
    // One disk, every entry on it, the directory just before the end record.
    if (u16(e + 4) != 0 || u16(e + 6) != 0 || u16(e + 8) != entries || directoryAt + directorySize != endAt)
        return false;
    const QByteArray directory = readAt(file, directoryAt, directorySize);
    if (directory.size() != directorySize)
        return false;

    std::vector<Entry> found;
    qsizetype at = 0;
    for (int i = 0; i < entries; ++i) {
        if (at + 46 > directory.size() || directory.sliced(at, 4) != "PK\x01\x02")
            return false;
        const char* c = directory.constData() + at;
        const qsizetype nameSize = u16(c + 28);
        const qsizetype next = at + 46 + nameSize + u16(c + 30) + u16(c + 32);
        if (next > directory.size())
            return false;
        Entry entry{std::string(c + 46, size_t(nameSize)), u16(c + 10), u32(c + 16), u32(c + 20), u32(c + 24), 0};
        // Its local header, with the same name, and its bytes, all before the directory.
        const qint64 localAt = u32(c + 42);
        const QByteArray local = readAt(file, localAt, 30);
        if (local.isEmpty() || local.first(4) != "PK\x03\x04" || u16(local.constData() + 26) != nameSize)
            return false;
        const QByteArray localName = readAt(file, localAt + 30, nameSize);
        entry.dataAt = localAt + 30 + nameSize + u16(local.constData() + 28);
        if (localName != QByteArrayView(entry.name) || entry.dataAt + entry.packed > directoryAt || entry.size == 0)
            return false;
        found.push_back(std::move(entry));
        at = next;
    }
    if (at != directory.size())
        return false;

    const auto entryNamed = [&](std::string_view name) -> const Entry* {
        for (const Entry& entry : found) {
            if (entry.name == name)
                return &entry;
        }
        return nullptr;
    };
    for (const std::string_view part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/styles.xml"}) {
        if (!entryNamed(part))
            return false;
    }
    const Entry* sheet = entryNamed("xl/worksheets/sheet1.xml");
    return sheet && worksheetHolds(file, *sheet, rowCount);
}

bool writeWorkbook(const QString& path, const QString& sheetName, const QList<HeaderCell>& headers, qint64 rowCount,
                   const std::function<QString(qint64, int)>& cellText)
{
    return writeSheet(path, sheetName, headers, rowCount, [&](qint64 row, int cell, Cell& c) {
        c.isText = true;
        c.text = cellText(row, cell);
    });
}

bool writeGridWorkbook(const QString& path, const QString& sheetName, const QList<HeaderCell>& headers,
                       const StringGridModel& grid, const QList<int>& columns)
{
    return writeSheet(path, sheetName, headers, grid.rowCount(), [&](qint64 row, int cell, Cell& c) {
        const int column = columns[cell];
        const std::optional<QByteArrayView> bytes = grid.fieldBytes(int(row), column);
        c.isText = !bytes;
        if (bytes)
            c.bytes = *bytes;
        else
            c.text = Win1252::trimmed(grid.cell(int(row), column)).toString();
    });
}

} // namespace Spreadsheet
