#pragma once

#include "archives/PasswordStore.h"
#include "shell/AppContext.h"

#include <QString>

// Failure messages shared by every screen that works on the archives.
namespace ArchiveMessages {

// What the operator can check when a data file of the ProgramFolder cannot be written.
inline const QString WriteAccessReason =
    QStringLiteral("Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

// The card file could not be opened, created, read or written. The screens that browse or
// change cards show it (the kind is each screen's: the card editor shows it as an error).
inline const QString CardFileAccess =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r") + WriteAccessReason;

// Another workstation held the data file's lock for longer than a write waits.
inline const QString LockHeldElsewhere =
    QStringLiteral("Un'altra postazione sta salvando nello stesso archivio: attendere qualche istante e riprovare.");

// What the operator can check when a data file of ctx's data folder cannot be written: the text
// above where the data lie beside the program, else the data folder by its name.
QString writeAccessReason(const AppContext& ctx);

// The card file access message as this failure calls for it: a lock that another workstation
// held too long says so (once: asking clears it); otherwise the write-access reason.
QString cardFileAccess(const AppContext& ctx);

// The data folder offers no file locks (some network shares): the writes go ahead unlocked, which
// is safe for one workstation only. A warning, once per run.
inline const QString UnlockedFolder =
    QStringLiteral("Attenzione: la cartella dei dati non consente il blocco dei file durante la scrittura.\n\r\n\r"
                   "Se più postazioni usano la stessa cartella, le operazioni registrate da una postazione "
                   "potrebbero sovrascrivere quelle di un'altra.");

// The password file of `dataFolder` cannot be read (`why`, which names it): the folder is not mounted, or the
// operator may not use it. Never "wrong password", which would send the operator the wrong way.
inline QString passwordUnreadable(const QString& dataFolder, const QString& why)
{
    return QStringLiteral("Attenzione: il file della password non è leggibile: %1.\n\r\n\r"
                          "Controllare che la cartella dei dati %2 sia collegata e di appartenere al gruppo che la "
                          "può usare (l'aggiunta a un gruppo vale dopo essere usciti dalla sessione e rientrati).")
        .arg(why, dataFolder);
}

} // namespace ArchiveMessages
