/*
 * Supplies the guide's texts: each topic is a GuidePage, a title plus a list of paragraphs, built
 * once into function-local statics and handed out by reference from page(). The guide window reads
 * those pages. bookPages() assembles the printed guide from copies of them, with extra paragraphs
 * appended to some, plus pages written only for print. shortcuts() is one flat table of key,
 * command and window. keyName() turns the key names into Italian keyboard labels, and
 * shortcutParagraphs() folds neighbouring rows of the same window into one paragraph, so the
 * table's row order decides the paragraphs. text() joins a page's paragraphs with
 * GuidePages::ParagraphJoiner.
 */
#include "shell/GuidePages.h"

using namespace Qt::StringLiterals;

namespace {

// The export page's paragraphs. The printed guide puts a button picture before the first
// occurrence in a paragraph of each phrase in its picture table, so "pulsante Esporta archivio"
// and the clic phrase here must keep their exact wording or the picture is lost.
QStringList exportParagraphs()
{
    return {
        u"Il pulsante Esporta archivio consente di esportare lo schedario dei pass in un foglio di lavoro di "
        u"Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di gestire i file in formato XLS "
        u"(ad esempio, con Open Office, Libre Office o Microsoft Office)."_s,
        u"Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di Excel. "
        u"Questa operazione crea in tempo reale un file in formato XLS contenente le schede in archivio, che potrà "
        u"essere aperto immediatamente rispondendo affermativamente al messaggio di domanda che appare."_s,
        u"A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi."_s,
    };
}

// The history page, also appended whole to the general page's list. Its "pulsante Visualizza
// riepilogo" is one of the phrases the printed guide looks for to place a picture.
QStringList historyParagraphs()
{
    return {
        u"L'app Storico Operazioni consente di visualizzare riepiloghi delle operazioni di ritiro e riconsegna dei "
        u"pass effettuate in un intervallo di tempo di propria scelta. Questi riepiloghi possono essere utili per "
        u"analisi interne di sicurezza, garantendo un controllo capillare dei visitatori che hanno avuto accesso "
        u"alla propria struttura."_s,
        u"Le voci del riepilogo appaiono ordinate alfabeticamente in base al numero identificativo di ciascun pass. "
        u"L'elenco mostra tutte le operazioni in archivio escludendo quelle in cui i pass non sono ancora stati "
        u"riconsegnati."_s,
        u"Per ottenere lo storico delle operazioni, bisogna indicare l'anno solare e il giorno di inizio e di fine "
        u"intervallo considerando la data di ritiro dei pass, dopodiché si deve premere il pulsante Visualizza "
        u"riepilogo. Tale riepilogo può essere esportato in un file di Excel e quindi stampato su carta. Il "
        u"documento di Excel potrà essere aperto con qualsiasi software in grado di gestire i file in formato XLS "
        u"(ad esempio, con Open Office, Libre Office o Microsoft Office)."_s,
        u"La schermata dello storico delle operazioni contiene anche un link che permette di visualizzare e "
        u"stampare l'elenco dei pass non ancora riconsegnati."_s,
    };
}

// The card-file page. Its wording carries most of the phrases the printed guide matches for button
// pictures ("pulsante Nuovo", "premere Salva", "pulsante Duplica", "pulsante Allega file",
// "pulsante Trova", the yellow-triangle phrase, "premendo il pulsante Stampa"). Matching is exact,
// so a reworded phrase loses its picture.
QStringList cardFileParagraphs()
{
    return {
        u"L'app Schedario Pass è l'ambiente in cui vanno forniti i dettagli di tutti i pass della propria azienda "
        u"che i visitatori o altre persone autorizzate avranno bisogno di ritirare e di riconsegnare. Per ciascun "
        u"pass si possono registrare il numero identificativo, la tipologia, l'utilizzo (ad esempio l'accesso al "
        u"parcheggio, agli uffici amministrativi, al magazzino o alla sala riunioni), gli eventuali duplicati, il "
        u"luogo in cui viene conservato, il nome del responsabile con i relativi recapiti, le persone autorizzate "
        u"al ritiro e qualsiasi annotazione utile."_s,
        u"Per inserire in archivio la scheda di un nuovo pass, bisogna premere il pulsante Nuovo (icona del foglio "
        u"bianco), compilare i campi di testo che interessano e premere Salva (icona del dischetto floppy). Per "
        u"modificare una scheda già archiviata, è sufficiente visualizzarla, cercandola con la funzione Trova "
        u"oppure scorrendo l'archivio con le frecce di navigazione, apportare le modifiche desiderate e premere "
        u"nuovamente Salva."_s,
        u"La funzione Duplica è particolarmente utile se si ha bisogno di registrare diversi pass con "
        u"caratteristiche simili, ad esempio quelli che autorizzano l'accesso a uffici della stessa area della "
        u"struttura, quelli assegnati allo stesso responsabile e così via. Basta visualizzare la scheda di "
        u"partenza, premere il pulsante Duplica (icona dei due fogli sovrapposti), modificare i dati che "
        u"differiscono, come il numero identificativo, e premere Salva per archiviare la nuova scheda."_s,
        u"Il campo \"Stato attuale\" è di sola lettura e si aggiorna automaticamente quando si registra il ritiro "
        u"di un pass utilizzando l'apposita funzione. Al momento del ritiro, la dicitura \"Disponibile\" viene "
        u"sostituita dal nome della persona che ha ritirato il pass, seguito dalla data e dall'ora "
        u"dell'operazione; quando il pass viene riconsegnato, il campo torna a indicare \"Disponibile\"."_s,
        u"Il pulsante Allega file permette di associare alla scheda di ciascun pass fino a tre file da richiamare "
        u"velocemente con un clic. Può trattarsi, ad esempio, della fotografia del pass, della scansione di "
        u"un'autorizzazione firmata, della planimetria delle aree a cui il pass dà accesso o di un regolamento "
        u"interno in formato PDF."_s,
        u"Il pulsante Trova (icona della lente di ingrandimento) consente di effettuare ricerche avanzate in "
        u"archivio funzionanti anche con chiave parziale, ossia indicando una o più parole consecutive contenute "
        u"nei campi di testo. È possibile combinare più filtri contemporaneamente, ad esempio per trovare tutti i "
        u"pass di una certa tipologia affidati allo stesso responsabile oppure quelli conservati in un determinato "
        u"luogo. L'elenco dei risultati può essere stampato su carta."_s,
        u"Se il pass è stato smarrito, è necessario spuntare l'apposita casella. Il pulsante con l'icona del "
        u"triangolo giallo mostra l'elenco dei pass smarriti, che non vengono proposti né per il ritiro né per la "
        u"riconsegna. Se un pass smarrito viene ritrovato, basta togliere il segno di spunta dalla casella e "
        u"salvare la scheda."_s,
        u"La singola scheda può essere stampata su carta premendo il pulsante Stampa, mentre l'intero schedario "
        u"dei pass può essere esportato in un foglio di Excel."_s,
    };
}

// The operations page. "pulsante Stampa modulo" and "pulsante Applica e chiudi" are matched
// exactly by the printed guide for their pictures.
QStringList operationsParagraphs()
{
    return {
        u"L'app Ritiri e Riconsegne mette a disposizione due ambienti di lavoro quasi identici in cui è possibile "
        u"registrare in modo rapido e preciso il ritiro e la riconsegna dei pass, associando ogni operazione al "
        u"visitatore, alla data e all'ora esatta. Per prima cosa bisogna premere il pulsante dell'operazione che "
        u"si desidera effettuare: Ritiro pass oppure Riconsegna pass."_s,
        u"Nella finestra che appare, si deve quindi fare clic sul pulsante Seleziona pass per visualizzare un "
        u"apposito elenco che, a seconda dell'operazione, mostra i pass disponibili per il ritiro o quelli da "
        u"riconsegnare."_s,
        u"Per richiamare la scheda di un pass nel modulo di ritiro o riconsegna, basta fare doppio clic sulla "
        u"relativa voce all'interno della lista. L'elenco è ricavato dallo schedario dei pass e non comprende i "
        u"pass segnalati come smarriti."_s,
        u"Il riepilogo dei pass da riconsegnare mostra, per ogni pass, il nome del visitatore unitamente alla data "
        u"e all'ora in cui ha ritirato il pass."_s,
        u"I dati del pass richiamati dallo schedario riguardano il numero identificativo, la tipologia, "
        u"l'utilizzo, il luogo di conservazione, il nome e i recapiti del responsabile e le persone autorizzate al "
        u"ritiro."_s,
        u"I campi relativi alla data e all'ora dell'operazione appaiono già compilati ma, se si desidera, è "
        u"possibile modificarli, ad eccezione dell'anno solare. La data, l'ora e il nome della persona che ritira "
        u"o riconsegna il pass sono dati obbligatori: senza di essi l'operazione non può essere registrata."_s,
        u"Il pulsante Stampa modulo permette di stampare su carta il modulo da far firmare al visitatore in fase "
        u"di ritiro e di riconsegna del pass."_s,
        u"Per completare l'operazione, è necessario premere il pulsante Applica e chiudi. Ogni riconsegna viene "
        u"inoltre registrata nello storico delle operazioni, dal quale è possibile ricavare riepiloghi relativi a "
        u"periodi di tempo di propria scelta."_s,
    };
}

// The general page is two opening paragraphs, then the card-file, operations and history
// paragraphs in that order (the export page is left out), then four closing ones. Each helper is
// called afresh, so the copies here are new lists.
QStringList generalParagraphs()
{
    QStringList out{
        u"Ingressario è un software rivolto ad aziende di qualsiasi dimensione e settore che semplifica e "
        u"ottimizza la gestione dei pass di ingresso (chiamati anche badge, tesserini, cartellini ecc.) da "
        u"rilasciare ai visitatori o ad altro personale autorizzato ad accedere alla propria struttura. Il "
        u"programma segue ogni pass dal momento del ritiro fino alla riconsegna e registra chi è entrato e uscito, "
        u"in quale giorno e a che ora."_s,
        u"In un contesto aziendale dinamico e in continua evoluzione, la gestione efficiente e sicura dei pass di "
        u"accesso rappresenta un aspetto cruciale per la protezione delle risorse e per la fluidità operativa. I "
        u"tradizionali registri cartacei richiedono tempo e sono esposti a errori e dimenticanze; Ingressario "
        u"offre invece una visione chiara e sempre aggiornata delle consegne e delle restituzioni dei pass e "
        u"permette di ottenere riepiloghi relativi a periodi di tempo di propria scelta."_s,
    };
    // The three work-area pages, word for word and in their own order.
    out << cardFileParagraphs() << operationsParagraphs() << historyParagraphs();
    // The closing paragraphs belong to the guide window's general page only. The printed overview
    // takes just the first two paragraphs of this page and writes its own versions of the network
    // and password texts.
    out << u"Ingressario può essere usato anche in una rete locale se si ha necessità di condividere gli archivi "
           u"fra più postazioni di lavoro."_s
        << u"L'accesso all'app è protetto da una password aggiornabile dall'utente che può essere cambiata tutte "
           u"le volte che si desidera. Per il primo accesso al programma, bisogna utilizzare la parola chiave "
           u"\"velocipedarium\" (scritta senza le virgolette)."_s
        << u"Il software può essere utilizzato anche su chiavetta USB. È sufficiente copiare la cartella del "
           u"programma su una chiavetta e avviarlo direttamente da lì. Copiare la cartella è inoltre il modo più "
           u"rapido per fare una copia di sicurezza di tutti gli archivi."_s
        << u"Ingressario è quindi una soluzione efficace e vantaggiosa per ottimizzare il monitoraggio degli "
           u"ingressi nella propria azienda e incrementare l'efficienza operativa, assicurando risparmio di tempo "
           u"nel rilascio dei pass ed eliminando processi manuali laboriosi. Il software è inoltre così semplice e "
           u"intuitivo da non richiedere praticamente alcun tempo di apprendimento."_s;
    return out;
}

} // namespace

// Rebuilds a page as one text by putting GuidePages::ParagraphJoiner between paragraphs, with
// nothing before the first or after the last. A page of one paragraph gives that paragraph
// unchanged.
QString GuidePage::text() const
{
    return paragraphs.join(QStringView(GuidePages::ParagraphJoiner));
}

// All five pages are built on the first call, whichever topic is asked, because every static
// declaration comes before the switch. Later calls return references to the same objects, which
// live until the program ends. Callers that want to change a page take a copy, as bookPages()
// does.
const GuidePage& GuidePages::page(GuideTopic topic)
{
    static const GuidePage exportPage{u"Esportazione schedario pass in Excel"_s, exportParagraphs()};
    static const GuidePage historyPage{u"App Storico Operazioni"_s, historyParagraphs()};
    static const GuidePage cardFilePage{u"App Schedario Pass"_s, cardFileParagraphs()};
    static const GuidePage operationsPage{u"App Ritiri e Riconsegne"_s, operationsParagraphs()};
    static const GuidePage generalPage{u"Uno sguardo a Ingressario"_s, generalParagraphs()};
    // General breaks out to the final return. Any topic value not listed in the cases also ends
    // there, so every call returns some page.
    switch (topic) {
    case GuideTopic::Export:
        return exportPage;
    case GuideTopic::History:
        return historyPage;
    case GuideTopic::CardFile:
        return cardFilePage;
    case GuideTopic::Operations:
        return operationsPage;
    case GuideTopic::General:
        break;
    }
    return generalPage;
}

// The topics in the order the guide window lists them: the general page first, then card file,
// export, operations and history. bookPages() follows the same order for those four, between its
// own overview and closing pages.
QList<GuideTopic> GuidePages::printedOrder()
{
    return {GuideTopic::General, GuideTopic::CardFile, GuideTopic::Export, GuideTopic::Operations, GuideTopic::History};
}

namespace {

// Added after a work-area page in the printed guide only: what its window's text does not tell.
QStringList cardFileAdditions()
{
    return {
        u"Annulla ritiro. Se un ritiro è stato registrato per errore sulla scheda sbagliata, il pulsante "
        u"Annulla ritiro della scheda (tasti Ctrl+Maiusc+R) riporta il pass allo stato \"Disponibile\", dopo "
        u"una domanda di conferma. Il ritiro annullato non entra nello storico delle operazioni."_s,
        u"Lettore di codici. Negli elenchi dei pass (Seleziona pass nei ritiri e nelle riconsegne, pass da "
        u"riconsegnare, pass smarriti) il campo di ricerca accetta il codice del pass seguito da Invio: è quello "
        u"che scrive un lettore di codici a barre o una tastiera. Se il codice corrisponde a un pass dell'elenco, "
        u"il pass viene scelto subito, come con un doppio clic."_s,
    };
}

// Like the card-file additions, these are appended only to the printed guide's copy of the page.
// The guide window's page stays as page() built it.
QStringList exportAdditions()
{
    return {
        u"Oltre al file in formato XLS, l'esportazione scrive lo stesso elenco nel file in formato XLSX "
        u"(Schedario_Pass.xlsx e, per lo storico, Storico_Operazioni.xlsx), nella cartella dei dati: è il file "
        u"che si apre rispondendo Sì alla domanda finale, e che i programmi di calcolo aprono senza avvisi sul "
        u"formato. Un file nuovo sostituisce quello precedente solo quando è stato scritto per intero: se il "
        u"disco è pieno o il file è aperto in un altro programma, resta il file precedente e il programma lo "
        u"dice."_s,
    };
}

// The first two paragraphs of the general page open the printed guide. This relies on
// generalParagraphs() keeping its two opening paragraphs first, since at() expects at least two.
// The section list in the third paragraph is plain text and must be kept in step with the titles
// in bookPages() by hand.
QStringList overviewParagraphs()
{
    const QStringList general = GuidePages::page(GuideTopic::General).paragraphs;
    return {
        general.at(0),
        general.at(1),
        u"La guida è divisa in sezioni, elencate nell'indice della prima pagina: App Schedario Pass (lo "
        u"schedario dei pass, con l'annullamento di un ritiro e il lettore di codici), Esportazione schedario "
        u"pass in Excel, App Ritiri e Riconsegne, App Storico Operazioni, Tasti rapidi (tutti i comandi da "
        u"tastiera) e Dove si trovano i dati (la cartella dei dati e le copie di sicurezza)."_s,
        u"L'accesso all'app è protetto da una password che si può cambiare tutte le volte che si desidera, con "
        u"il pulsante Cambia password della finestra di accesso. Per il primo accesso al programma, bisogna "
        u"utilizzare la parola chiave \"velocipedarium\" (scritta senza le virgolette)."_s,
        u"Ingressario può essere usato anche in una rete locale se si ha necessità di condividere gli archivi "
        u"fra più postazioni di lavoro: tutte usano la stessa cartella dei dati (sezione Dove si trovano i dati)."_s,
    };
}

// One lead paragraph, then one paragraph per run of shortcut rows that share a window. Key names
// arrive already converted by keyName().
QStringList shortcutParagraphs()
{
    QStringList out{
        u"Ogni comando principale ha un tasto rapido, che si vede anche nel suggerimento che compare fermando "
        u"il puntatore del mouse sul pulsante. Tab e Maiusc+Tab passano da un campo all'altro; nelle schede "
        u"Invio porta al campo successivo."_s,
    };
    // `where` starts empty, so the first row always counts as a change of window. That first flush
    // writes nothing because `line` is still empty.
    QString where;
    QStringList line;
    // Writes the gathered entries as "window: entry; entry." and empties the list. Example: the
    // two chooser rows give "Ritiri e Riconsegne (scelta dell'operazione): F1 guida; Esc esci."
    const auto flush = [&] {
        if (!line.isEmpty())
            out << where + u": "_s + line.join(u"; "_s) + u'.';
        line.clear();
    };
    // Only a change between neighbouring rows starts a new paragraph. Rows of one window placed
    // apart in the table would give that window two paragraphs.
    for (const GuideShortcut& s : GuidePages::shortcuts()) {
        if (s.where != where) {
            flush();
            where = s.where;
        }
        line << s.keys + u" "_s + s.command;
    }
    // The last window's entries are still in `line` when the loop ends and are written here.
    flush();
    return out;
}

// Print-only text on where the data lives and how the daily copies work. No picture phrase appears
// in it, so its wording is free to change.
QStringList dataParagraphs()
{
    return {
        u"Tutti i dati stanno in file semplici in una sola cartella, la cartella dei dati, che la finestra "
        u"Informazioni mostra: lo schedario (Schedario_Pass.pro), lo storico (Storico_Operazioni.pro), la "
        u"password (unins000.dll), i documenti allegati (cartella Documenti_Allegati), i file esportati per "
        u"Excel e le copie di sicurezza (cartella Backup)."_s,
        u"Con la cartella portatile (per esempio su una chiavetta USB) la cartella dei dati è quella del "
        u"programma. Con il programma installato dal pacchetto è la cartella indicata dall'amministratore nel "
        u"file /etc/ingressario.conf, spesso una cartella condivisa in rete, oppure la cartella Ingressario "
        u"nella propria cartella personale."_s,
        u"Al primo avvio di ogni giorno il programma copia lo schedario, lo storico e la password nella cartella "
        u"Backup, in una cartella con la data del giorno, e tiene le copie degli ultimi sette giorni. La copia "
        u"avviene mentre la finestra di accesso è già aperta, che ne mostra l'avanzamento; si può entrare e "
        u"lavorare anche prima che finisca. Gli allegati non vengono copiati: per una copia completa si copia "
        u"l'intera cartella dei dati, a programma chiuso su tutte le postazioni."_s,
        u"Se la cartella dei dati indicata è vuota, il programma lo dice e chiede se la condivisione è "
        u"collegata: di solito la cartella di rete non è stata montata, e bisogna rispondere No e avvisare "
        u"l'amministratore. Si risponde Sì solo al primo avvio di un'installazione nuova."_s,
        u"Il programma si apre una volta sola per ogni cartella dei dati: avviarlo di nuovo riporta in primo "
        u"piano la finestra già aperta."_s,
    };
}

} // namespace

// Rows are grouped by window and ordered as the printed list should read, since
// shortcutParagraphs() relies on that grouping. Several entries share a key across windows (F1,
// Esc, Ctrl+F, Ctrl+P, Ctrl+L, Ctrl+E), each tied to its own window's command.
QList<GuideShortcut> GuidePages::shortcuts()
{
    const QString card = u"Schedario Pass"_s;
    const QString operation = u"Ritiro e riconsegna"_s;
    const QString chooser = u"Ritiri e Riconsegne (scelta dell'operazione)"_s;
    const QString period = u"Storico Operazioni (scelta del periodo)"_s;
    const QString history = u"Riepilogo dello storico"_s;
    const QString files = u"Allega file"_s;
    return {
        {card, keyName(u"Ctrl+N"_s), u"nuova scheda"_s},
        {card, keyName(u"Ctrl+D"_s), u"duplica la scheda"_s},
        {card, keyName(u"Ctrl+S"_s), u"salva la scheda"_s},
        {card, keyName(u"Ctrl+F"_s), u"trova"_s},
        {card, keyName(u"Ctrl+L"_s), u"file allegati"_s},
        {card, keyName(u"Ctrl+P"_s), u"stampa la scheda"_s},
        {card, keyName(u"Ctrl+Home"_s), u"prima scheda"_s},
        {card, keyName(u"PgUp"_s), u"scheda precedente"_s},
        {card, keyName(u"PgDown"_s), u"scheda successiva"_s},
        {card, keyName(u"Ctrl+End"_s), u"ultima scheda"_s},
        {card, keyName(u"Ctrl+E"_s), u"esporta l'archivio"_s},
        {card, keyName(u"Ctrl+M"_s), u"pass smarriti"_s},
        {card, keyName(u"Ctrl+Shift+R"_s), u"annulla ritiro"_s},
        {card, keyName(u"F1"_s), u"guida"_s},
        {card, keyName(u"Esc"_s), u"esci"_s},
        {files, keyName(u"Ctrl+1"_s) + u", "_s + keyName(u"Ctrl+2"_s) + u", "_s + keyName(u"Ctrl+3"_s),
         u"toglie il primo, il secondo, il terzo allegato"_s},
        {chooser, keyName(u"F1"_s), u"guida"_s},
        {chooser, keyName(u"Esc"_s), u"esci"_s},
        {operation, keyName(u"Ctrl+F"_s), u"seleziona il pass"_s},
        {operation, keyName(u"Ctrl+T"_s), u"data e ora attuali"_s},
        {operation, keyName(u"Ctrl+P"_s), u"stampa il modulo"_s},
        {operation, keyName(u"Ctrl+Return"_s), u"applica e chiudi"_s},
        {period, keyName(u"F5"_s), u"visualizza il riepilogo"_s},
        {period, keyName(u"Ctrl+L"_s), u"pass non ancora riconsegnati"_s},
        {period, keyName(u"F1"_s), u"guida"_s},
        {period, keyName(u"Esc"_s), u"chiudi"_s},
        {history, keyName(u"Ctrl+E"_s), u"esporta in Excel"_s},
        {history, keyName(u"F1"_s), u"guida"_s},
        {history, keyName(u"Esc"_s), u"esci"_s},
    };
}

// Splits at each '+' and swaps every part that exactly equals an English name in the table.
// Example: "Ctrl+Shift+R" becomes "Ctrl", "Maiusc", "R" and joins back as "Ctrl+Maiusc+R".
// "PgDown" becomes "Pag Giù".
QString GuidePages::keyName(const QString& portableText)
{
    // The names printed on an Italian keyboard, for the keys whose portable name is English.
    static const QList<std::pair<QString, QString>> Italian{
        {u"Shift"_s, u"Maiusc"_s}, {u"Home"_s, u"Inizio"_s},    {u"End"_s, u"Fine"_s},
        {u"PgUp"_s, u"Pag Su"_s},  {u"PgDown"_s, u"Pag Giù"_s}, {u"Return"_s, u"Invio"_s},
        {u"Enter"_s, u"Invio"_s},  {u"Del"_s, u"Canc"_s},       {u"Ins"_s, u"Ins"_s},
    };
    QStringList parts = portableText.split(u'+');
    // Matching is exact and case-sensitive, so "shift" or "Ctrl" stay as written. A replaced part
    // is compared with the remaining entries too. No Italian name equals a later English one, so
    // each part changes at most once.
    for (QString& part : parts)
        for (const auto& [english, italian] : Italian)
            if (part == english)
                part = italian;
    // Unmatched parts, including the empty parts that a literal '+' key leaves after the split,
    // keep their place and their separators, so "Ctrl++" comes back unchanged.
    return parts.join(u'+');
}

// Seven sections in print order, each of which starts on a new page of the guide: a print-only
// overview, the card-file and export pages with their additions, the operations and history pages
// as they are, then the print-only shortcut and data pages.
QList<GuidePage> GuidePages::bookPages()
{
    // Copies the shared static page before appending, so the additions never reach the page()
    // objects the guide window shows.
    const auto withAdditions = [](GuideTopic topic, const QStringList& additions) {
        GuidePage page = GuidePages::page(topic);
        page.paragraphs << additions;
        return page;
    };
    // The overview section reuses the general page's title but not its paragraphs. The last two
    // titles must match the names the overview's section paragraph lists.
    return {
        {u"Uno sguardo a Ingressario"_s, overviewParagraphs()},
        withAdditions(GuideTopic::CardFile, cardFileAdditions()),
        withAdditions(GuideTopic::Export, exportAdditions()),
        page(GuideTopic::Operations),
        page(GuideTopic::History),
        {u"Tasti rapidi"_s, shortcutParagraphs()},
        {u"Dove si trovano i dati"_s, dataParagraphs()},
    };
}
