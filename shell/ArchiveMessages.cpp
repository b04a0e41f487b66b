/*
 * Builds the archive failure texts that depend on the run: where the data folder lies, and whether
 * a write gave up on another workstation's lock.
 */
#include "shell/ArchiveMessages.h"

#include <QDir>

#include <utility>

using namespace Qt::StringLiterals;

namespace ArchiveMessages {

QString writeAccessReason(const AppContext& ctx)
{
    if (ctx.dataBesideProgram)
        return WriteAccessReason;
    return u"Accertarsi di possedere i privilegi di scrittura nella cartella dei dati %1 e che vi sia spazio "
           u"libero."_s.arg(QDir::toNativeSeparators(ctx.programFolder));
}

QString cardFileAccess(const AppContext& ctx)
{
    // std::exchange reads and clears the shared flag in one step, so the lock text is given once
    // and the next failure falls back to the write-access reason.
    const bool lockHeld = ctx.lockGaveUp && std::exchange(*ctx.lockGaveUp, false);
    return u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"_s +
           (lockHeld ? LockHeldElsewhere : writeAccessReason(ctx));
}

} // namespace ArchiveMessages
