#pragma once

#include "HistoryRecord.h"
#include "RecordFile.h"

// The history file Storico_Operazioni.pro in the ProgramFolder: append-only, so it keeps no journal
// (RecordFile::Use::AppendedOnly): a journal planted beside it is never read.
class HistoryFile
{
public:
    static constexpr auto FileName = "Storico_Operazioni.pro";

    // `wait`: how an append waits for the lock while another workstation holds it.
    explicit HistoryFile(const QString& programFolder, LockWait wait = {});

    bool open() { return m_file.open(); }
    void close() { m_file.close(); }
    qint64 count() const { return m_file.count(); }

    // Every record in file order; the record handed to the visitor is valid during the call only.
    bool readInOrder(const std::function<bool(qint64 position, const HistoryRecord& record)>& visit);
    std::optional<qint64> append(const HistoryRecord& record);

    // The last record (in file order) whose code, trimmed, is `codice` trimmed: the pass's latest
    // completed cycle. Read from the end in blocks, so a recent cycle is found without reading the
    // whole file. `found` is empty when no record has that code; false when the file cannot be read.
    bool lastOf(const QString& codice, std::optional<HistoryRecord>& found);

    RecordFile& raw() { return m_file; }

private:
    RecordFile m_file;
};
