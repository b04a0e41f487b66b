#pragma once

#include "grids/SpreadsheetDocument.h"

#include <QList>
#include <QString>

#include <functional>

class StringGridModel;

// The exports' table as an Office Open XML workbook (.xlsx), beside the HTML document that keeps its
// .xls name: one worksheet of the same name, the header row in bold, one row per data row, the
// columns as wide as the header cells ask (in pixels). Every cell is a text cell with the text
// format, so "00012" keeps its zeros and "=1+1" stays a text. The rows go to the file one by one,
// so a million of them take no more memory than one.
namespace Spreadsheet {

// Writes the workbook as the file `path` (the library opens it by name, so the caller gives a
// temporary name and puts the file in place itself). The library's own temporary files go into the
// folder of `path` (the staging folder), never the system's temporary folder, and are gone when it
// returns. Every step is checked, and the finished file is read back (isWholeWorkbook) before it
// counts as written. False when anything failed; what is at `path` is then of no use. Numbers go
// into the file as the C locale writes them, whatever the desktop's locale.
bool writeWorkbook(const QString& path, const QString& sheetName, const QList<HeaderCell>& headers, qint64 rowCount,
                   const std::function<QString(qint64 row, int cell)>& cellText);

// writeWorkbook over columns of a grid: the cells hold the trimmed texts of the grid's cells, as
// the document written by writeGrid does.
bool writeGridWorkbook(const QString& path, const QString& sheetName, const QList<HeaderCell>& headers,
                       const StringGridModel& grid, const QList<int>& columns);

// Whether the file at `path` is a whole workbook with `rowCount` data rows under its header row, as
// writeWorkbook writes it: a well-formed archive (its central directory read back entry by entry,
// each entry's local header and bytes inside the file, no entry empty, the parts every workbook
// needs present) whose worksheet inflates without error to its recorded size and checksum, holds
// exactly rowCount + 1 rows and ends with its closing tag. A workbook whose library could not write
// its temporary files (a full disk) fails here even though the library reported success.
bool isWholeWorkbook(const QString& path, qint64 rowCount);

} // namespace Spreadsheet
