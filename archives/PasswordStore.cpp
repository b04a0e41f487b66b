#include "archives/PasswordStore.h"

#include "archives/IniText.h"
#include "archives/SafeOpen.h"
#include "archives/WholeFileWriter.h"
#include "archives/Win1252.h"

using namespace Qt::StringLiterals;

namespace {
const QString Section = u"Accesso"_s;
const QString Key = u"Valore"_s;
constexpr qsizetype MaxValue = 2047;
} // namespace

PasswordStore::PasswordStore(const QString& programFolder) : m_path(programFolder + QLatin1StringView(FileName)) {}

namespace {

// The content of the password file when it is what it must be, a plain file of a few lines: a
// link, a folder, a device or a pipe put in its place (never waited on), or a file beyond
// MaxFileSize, is not read at all.
std::optional<QByteArray> readSmallFile(const QString& path)
{
    return SafeOpen::readSmallRegularFile(path, PasswordStore::MaxFileSize);
}

} // namespace

std::optional<QString> PasswordStore::readStoredText(QString* why) const
{
    // Only a file that is surely not there reads as no password: a folder that cannot be searched
    // (a share mounted for other users, a group not yet taken) hides a file that may well be.
    SafeOpen::Kind kind = SafeOpen::Kind::Other;
    QString error;
    const std::optional<QByteArray> content = SafeOpen::readSmallRegularFile(m_path, MaxFileSize, &error, &kind);
    if (!content) {
        if (kind == SafeOpen::Kind::Missing)
            return QString();
        if (why)
            *why = error;
        return std::nullopt;
    }
    return Win1252::trimmed(IniText::value(*content, Section, Key).left(MaxValue)).toString();
}

bool PasswordStore::writeStoredText(const QString& text) const
{
    QByteArray content;
    if (SafeOpen::kindOf(m_path) != SafeOpen::Kind::Missing) {
        // Writing after a failed read would drop the rest of the file.
        const std::optional<QByteArray> existing = readSmallFile(m_path);
        if (!existing)
            return false;
        content = *existing;
    }
    // The new file replaces the old one only once it is wholly written and on disk.
    return writeWholeFile(m_path, IniText::setValue(content, Section, Key, text));
}
