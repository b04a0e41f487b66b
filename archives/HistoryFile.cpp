/*
 * Wraps a RecordFile of fixed-size history records that is only ever appended to. Reads decode
 * each raw record into a HistoryRecord. Appends copy an encoded record into the slot RecordFile
 * prepares. lastOf scans backwards in blocks, comparing the trimmed code bytes before decoding
 * anything.
 */
#include "archives/HistoryFile.h"

#include "archives/Win1252.h"

#include <cstring>

HistoryFile::HistoryFile(const QString& programFolder, LockWait wait)
    : m_file(programFolder + QLatin1StringView(FileName), HistoryRecord::Size, std::move(wait),
             RecordFile::Use::AppendedOnly)
{
}

bool HistoryFile::readInOrder(const std::function<bool(qint64, const HistoryRecord&)>& visit)
{
    // One record is reused for every visit, which is why the visitor may rely on it only during
    // its call.
    HistoryRecord record;
    return m_file.readInOrder([&](qint64 position, const char* bytes) {
        HistoryRecord::decodeInto(bytes, record);
        return visit(position, record);
    });
}

std::optional<qint64> HistoryFile::append(const HistoryRecord& record)
{
    const QByteArray bytes = record.encode();
    // The position RecordFile offers is not needed, because the record's bytes do not depend on
    // where it lands.
    return m_file.append([&](qint64, char* out) { std::memcpy(out, bytes.constData(), HistoryRecord::Size); });
}

bool HistoryFile::lastOf(const QString& codice, std::optional<HistoryRecord>& found)
{
    found.reset();
    const qint64 total = m_file.count();
    if (total < 0)
        return false;
    const QByteArray wanted = Win1252::encode(Win1252::trimmed(codice).toString());
    const FieldPlace codePlace = HistoryRecord::place(&HistoryRecord::Codice);
    constexpr qint64 Block = 4096;
    for (qint64 last = total; last > 0 && !found; last -= Block) {
        // With 10000 records the blocks run 5905–10000, then 1809–5904, then 1–1808.
        const qint64 first = qMax<qint64>(1, last - Block + 1);
        QByteArray latest;
        const bool read = m_file.readRange(first, last, [&](qint64, const char* bytes) {
            // Within a block a later match overwrites an earlier one, so latest ends as the
            // block's last match.
            if (Win1252::trimmedBytes(FieldCodec::textBytes(bytes, codePlace)) == QByteArrayView(wanted)) {
                latest = QByteArray(bytes, HistoryRecord::Size);
            }
            return true;
        });
        if (!read)
            return false;
        // A match ends the loop, since every earlier block holds only older records.
        if (!latest.isEmpty())
            found = HistoryRecord::decode(latest.constData());
    }
    return true;
}
