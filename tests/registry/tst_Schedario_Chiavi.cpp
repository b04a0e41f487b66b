/*
 * Drives the pass-card editor window as an operator would, by clicks, typed keys and shortcuts, on
 * a fresh program folder with scripted messages, and checks the card file afterwards, often byte
 * for byte. Editor owns the test context and the window, built in that order, and its helpers type
 * into fields by name and read cards back by one-based position. A save appends a new card at the
 * next position or rewrites a shown card in place, and is refused when required fields are blank,
 * when the file cannot be opened or locked, or when another workstation changed the card since it
 * was shown. searchByKeys works the search window by keys from a polling timer while the call that
 * opened it waits.
 */
#include "archives/CardFile.h"
#include "registry/Schedario_Chiavi.h"
#include "registry/StampaScheda_Chiave.h"
#include "registry/TrovaSchedario_Chiavi.h"
#include "shell/ArchiveMessages.h"
#include "shell/Guida.h"
#include "shell/ScreenKit.h"
#include "shell/WaitCursor.h"
#include "tests/archives/HandLayouts.h"
#include "tests/support/DataFiles.h"
#include "tests/support/LockHolder.h"
#include "tests/support/ScriptedSeams.h"
#include "tests/support/Spoken.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The message texts, compared whole against what the scripted messages recorded, line separators
// included.
const QString EmptyFile = u"L'archivio non contiene nessuna scheda."_s;
const QString Inserted = u"La scheda corrente è stata inserita in archivio."_s;
const QString Saved = u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s;
const QString UnsavedChanges = u"Salvare le modifiche alla scheda?"_s;
const QString ChangedElsewhereShown =
    u"Attenzione: la scheda è stata modificata da un'altra postazione dopo essere stata visualizzata.\n\r\n\r"
    u"Ora è mostrata com'è in archivio, con le modifiche digitate qui al loro posto: controllarla e premere Salva "
    u"per salvarle."_s;

// A card with the five fields a save requires, available and not lost, e.g. plainCard(3) has code
// "P-3" and use "Uso 3"; Scheda stays empty, so a card read back from the file is compared through
// numbered().
PassRecord plainCard(int n)
{
    PassRecord card;
    card.Codice = u"P-%1"_s.arg(n);
    card.Tipo = u"Badge"_s;
    card.Utilizzo = u"Uso %1"_s.arg(n);
    card.Stato = PassValues::Disponibile;
    card.Luogo = u"Reception"_s;
    card.Persone = u"Visitatori"_s;
    card.Smarrita = PassValues::No;
    return card;
}

// A card that is out, lost and has attachments: every part the editor does not show is filled.
PassRecord busyCard(int n)
{
    // Starts from plainCard, so the same code and use, then fills the withdrawal and return both
    // whole and split into parts, three attachments with descriptions and the lost flag.
    PassRecord card = plainCard(n);
    card.Duplicati = u"una copia"_s;
    card.Responsabile = u"Ugo Neri"_s;
    card.Recapiti = u"int. 31"_s;
    card.Note = u"nota"_s;
    card.Smarrita = PassValues::Si;
    card.Stato = PassValues::withdrawalState(u"Anna Bianchi"_s, u"03/11/2026"_s, u"09:05"_s);
    card.PersonaRit = u"Anna Bianchi"_s;
    card.GiornoRit = u"03"_s;
    card.MeseRit = u"Novembre"_s;
    card.AnnoRit = u"2026"_s;
    card.DataRit = u"03/11/2026"_s;
    card.OreRit = u"09"_s;
    card.MinutiRit = u"05"_s;
    card.OraRit = u"09:05"_s;
    card.PersonaRic = u"Luca Verdi"_s;
    card.GiornoRic = u"02"_s;
    card.MeseRic = u"Marzo"_s;
    card.AnnoRic = u"2025"_s;
    card.DataRic = u"02/03/2025"_s;
    card.OreRic = u"11"_s;
    card.MinutiRic = u"30"_s;
    card.OraRic = u"11:30"_s;
    card.File01 = u"piantina.pdf"_s;
    card.File02 = u"foto.jpg"_s;
    card.File03 = u"nota.txt"_s;
    card.Desc01 = u"Pianta"_s;
    card.Desc02 = u"Foto"_s;
    card.Desc03 = u"Appunti"_s;
    return card;
}

// The editor shown on a fresh ProgramFolder with scripted seams.
struct Editor
{
    // Declared before the window so the context exists when the window is built from t.ctx;
    // members are destroyed in reverse order, the window first.
    TestContext t;
    TfrmSchedario_Chiavi w{t.ctx};

    // The window is shown and must become active before any test acts, since the key presses go to
    // QApplication::focusWidget(), which is only set inside the active window.
    Editor()
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    // The card file inside the context's program folder, under CardFile's name.
    QString cardPath() const { return t.ctx.file(QString::fromLatin1(CardFile::FileName)); }
    QLineEdit* edit(const QString& name) const { return w.findChild<QLineEdit*>(name); }
    QCheckBox* lost() const { return w.findChild<QCheckBox*>(u"chkSmarrita"_s); }
    // Empty text means no card of the file is held, as for a new card or after Duplica.
    QString position() const { return w.findChild<QLabel*>(u"lblPosizione"_s)->text(); }
    void click(const QString& name)
    {
        auto* button = w.findChild<QAbstractButton*>(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Replaces the whole text by keys: select all, Backspace, then the new text one key at a time,
    // so the field applies its own length limit and the window sees a typed change; empty text
    // leaves the field empty.
    void type(const QString& name, const QString& text)
    {
        QLineEdit* field = edit(name);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Fills exactly the five fields a save checks, in the order the check goes through them.
    void typeCard()
    {
        type(u"txtCodice"_s, u"B-01"_s);
        type(u"txtTipo"_s, u"Badge"_s);
        type(u"txtUtilizzo"_s, u"Ingresso principale"_s);
        type(u"txtLuogo"_s, u"Reception"_s);
        type(u"txtPersone"_s, u"Visitatori"_s);
    }
    // Writes the cards straight to the file, without the window.
    void writeCards(const QList<PassRecord>& cards) const { QVERIFY(DataFiles::writeCards(t.ctx, cards)); }
    qint64 count() const { return DataFiles::cardCount(t.ctx); }
    // Positions are one-based: cardAt(1) is the first card.
    PassRecord cardAt(qint64 position) const { return DataFiles::readCard(t.ctx, position); }
    QByteArray fileBytes() const { return DataFiles::fileBytes(cardPath()); }
    // What the window shows, as a card (the position aside).
    PassRecord shown() const { return w.cardFromFields(); }
};

// Presses Tab until `target` has the focus, as a keyboard user walks a window.
bool tabTo(QWidget* target)
{
    // Gives up after 30 presses, so a target the Tab chain never reaches returns false instead of
    // looping.
    for (int presses = 0; QApplication::focusWidget() != target && presses < 30; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// Runs `open` (a click or a key that opens the card search) and, in the search, does what an
// operator does by keys: types `code` into the code filter (which has the focus), Enter on Cerca,
// Space and Enter on the result. True when the search was shown.
bool searchByKeys(const QString& code, const std::function<void()>& open)
{
    // The poll can only fire while open() runs the search's event loop; searched stays false, and
    // the function returns false, when open() comes back without the search having become the
    // active window.
    bool searched = false;
    QTimer poll;
    poll.setInterval(5);
    // searched is set at the first sighting so the keys are sent once, however often the poll
    // fires while they run.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* search = qobject_cast<TfrmTrovaSchedario_Chiavi*>(QApplication::activeWindow());
        if (!search || searched)
            return;
        searched = true;
        // Deferred to the next turn of the loop, so the search has finished becoming active before
        // keys reach its focus; with the search as context the call is dropped if that window is
        // gone first.
        QTimer::singleShot(0, search, [search, code] {
            // The rows pass codes in lower case and still expect "p-3" and "b-01" to find "P-3"
            // and "B-01".
            QTest::keyClicks(QApplication::focusWidget(), code);
            QVERIFY(tabTo(search->findChild<QWidget*>(u"btnCerca"_s)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(tabTo(search->findChild<QWidget*>(u"lstRecords"_s)));
            // Space then Return on the result list, as the operator selects a row and confirms it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Closed if the keys left it open, so open() returns instead of waiting on it.
            if (search->isVisible())
                search->close();
        });
    });
    // The poll stops when it goes out of scope at return.
    poll.start();
    open();
    return searched;
}

// Gives the card the number the file stores at that position, so a card written by writeCards
// compares equal to the one read back from there.
PassRecord numbered(PassRecord card, qint64 position)
{
    card.Scheda = PassValues::cardNumber(position);
    return card;
}

} // namespace

class tst_Schedario_Chiavi : public QObject
{
    Q_OBJECT

private slots:
    // No window left active from the previous test, so each Editor waits for its own window to
    // become active.
    void init() { QApplication::setActiveWindow(nullptr); }

    // The file does not exist before the save: it is created and the card goes in as number one,
    // its state available and the ticked box stored as lost.
    void firstSaveOnMissingFileAppendsCardOne()
    {
        Editor e;
        QVERIFY(!QFile::exists(e.cardPath()));
        e.typeCard();
        e.lost()->setChecked(true);
        e.click(u"cmdSalva"_s);

        QCOMPARE(e.t.messages.calls.size(), 1);
        QCOMPARE(e.t.messages.calls[0].kind, MessageCall::Information);
        QCOMPARE(e.t.messages.calls[0].text, Inserted);
        QCOMPARE(e.count(), 1);
        const PassRecord stored = e.cardAt(1);
        QCOMPARE(stored.Scheda, u"00001"_s);
        QCOMPARE(stored.Codice, u"B-01"_s);
        QCOMPARE(stored.Utilizzo, u"Ingresso principale"_s);
        QCOMPARE(stored.Stato, PassValues::Disponibile);
        QCOMPARE(stored.Smarrita, PassValues::Si);
        QCOMPARE(e.position(), u"1"_s);
        QCOMPARE(e.w.heldCard().Scheda, u"00001"_s);
    }

    // Two cards already in the file: the first save inserts at position 3, the second rewrites
    // position 3 in place, count still 3, with the notes trimmed of their outer spaces and card 2
    // unchanged.
    void savingTwiceRewritesInPlace()
    {
        Editor e;
        e.writeCards({plainCard(1), plainCard(2)});
        e.typeCard();
        e.click(u"cmdSalva"_s);
        QCOMPARE(e.position(), u"3"_s);
        e.type(u"txtTipo"_s, u"Tessera"_s);
        e.type(u"txtNote"_s, u"  seconda versione  "_s);
        e.click(u"cmdSalva"_s);

        QCOMPARE(e.t.messages.texts(), QStringList({Inserted, Saved}));
        QCOMPARE(e.count(), 3);
        QCOMPARE(e.position(), u"3"_s);
        const PassRecord stored = e.cardAt(3);
        QCOMPARE(stored.Scheda, u"00003"_s);
        QCOMPARE(stored.Tipo, u"Tessera"_s);
        QCOMPARE(stored.Note, u"seconda versione"_s);
        QCOMPARE(e.cardAt(2), numbered(plainCard(2), 2));
    }

    // Fields made of three spaces count as blank. The first blank field in the fixed order code,
    // type, use, place, people decides the message and the focus, whatever order the row lists
    // them in: code and place blank stops at the code.
    void requiredFieldsInOrder_data()
    {
        QTest::addColumn<QStringList>("blank");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("message");
        const QString codice =
            u"Attenzione: per salvare la scheda è necessario indicare il numero identificativo del pass."_s;
        QTest::newRow("everything blank")
            << QStringList{u"txtCodice"_s, u"txtTipo"_s, u"txtUtilizzo"_s, u"txtLuogo"_s, u"txtPersone"_s}
            << u"txtCodice"_s << codice;
        QTest::newRow("identifier of blanks only") << QStringList{u"txtCodice"_s} << u"txtCodice"_s << codice;
        QTest::newRow("identifier and place") << QStringList{u"txtLuogo"_s, u"txtCodice"_s} << u"txtCodice"_s << codice;
        QTest::newRow("type") << QStringList{u"txtTipo"_s, u"txtPersone"_s} << u"txtTipo"_s
                              << u"Attenzione: per salvare la scheda è necessario indicare il tipo di pass."_s;
        QTest::newRow("use") << QStringList{u"txtUtilizzo"_s, u"txtLuogo"_s} << u"txtUtilizzo"_s
                             << u"Attenzione: per salvare la scheda è necessario indicare l'utilizzo del pass."_s;
        QTest::newRow("place")
            << QStringList{u"txtLuogo"_s, u"txtPersone"_s} << u"txtLuogo"_s
            << u"Attenzione: per salvare la scheda è necessario indicare il luogo di conservazione del pass."_s;
        QTest::newRow("people")
            << QStringList{u"txtPersone"_s} << u"txtPersone"_s
            << u"Attenzione: per salvare la scheda è necessario indicare chi è autorizzato al ritiro del pass."_s;
    }

    void requiredFieldsInOrder()
    {
        QFETCH(QStringList, blank);
        QFETCH(QString, focused);
        QFETCH(QString, message);
        Editor e;
        e.typeCard();
        for (const QString& name : blank)
            e.type(name, u"   "_s);
        // The focus starts on the notes, so the check below shows the save moved it to the blank
        // field.
        e.edit(u"txtNote"_s)->setFocus();
        e.click(u"cmdSalva"_s);

        QCOMPARE(e.t.messages.calls.size(), 1);
        QCOMPARE(e.t.messages.calls[0].kind, MessageCall::Warning);
        QCOMPARE(e.t.messages.calls[0].text, message);
        QCOMPARE(QApplication::focusWidget(), e.edit(focused));
        QVERIFY2(!QFile::exists(e.cardPath()), "the card file is not even opened");
        QCOMPARE(e.position(), QString());
    }

    // Twenty-six letters typed into the code field keep only the first twenty, and the save stores
    // those twenty.
    void longTextIsCutToTheFieldCapacity()
    {
        Editor e;
        e.typeCard();
        e.type(u"txtCodice"_s, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s);
        QCOMPARE(e.edit(u"txtCodice"_s)->text(), u"ABCDEFGHIJKLMNOPQRST"_s);
        e.click(u"cmdSalva"_s);
        QCOMPARE(e.cardAt(1).Codice, u"ABCDEFGHIJKLMNOPQRST"_s);
    }

    // Nine cards with card 4 out, lost and with attachments. Duplica keeps code, type, use, place,
    // people, duplicates, responsible, contacts and notes, but resets the state to available,
    // unticks the lost box, empties the held card and leaves the file alone; the save then appends
    // card 10, and the first nine cards stay byte for byte as before.
    void duplicateOfCardFourGivesCardTen()
    {
        Editor e;
        QList<PassRecord> cards;
        for (int n = 1; n <= 9; ++n)
            cards << (n == 4 ? busyCard(n) : plainCard(n));
        e.writeCards(cards);
        const QByteArray before = e.fileBytes();

        // From the first card three steps forward reach card 4.
        e.click(u"cmdPrimo"_s);
        for (int i = 0; i < 3; ++i)
            e.click(u"cmdAvanti"_s);
        QCOMPARE(e.position(), u"4"_s);
        QCOMPARE(e.w.heldCard().File03, u"nota.txt"_s);
        QVERIFY(e.lost()->isChecked());

        e.edit(u"txtNote"_s)->setFocus();
        e.click(u"cmdDuplica"_s);
        QCOMPARE(e.t.messages.calls.size(), 1);
        QCOMPARE(e.t.messages.calls[0].kind, MessageCall::Information);
        QCOMPARE(e.t.messages.calls[0].text,
                 u"E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                 u"Al termine premere Salva per inserire la scheda in archivio."_s);
        // The focus moves to the code from the notes, where it was placed before Duplica.
        QCOMPARE(QApplication::focusWidget(), e.edit(u"txtCodice"_s));
        QCOMPARE(e.position(), QString());
        QCOMPARE(e.edit(u"txtStato"_s)->text(), PassValues::Disponibile);
        QVERIFY(!e.lost()->isChecked());
        QVERIFY(e.w.heldCard() == PassRecord{});
        QCOMPARE(e.edit(u"txtCodice"_s)->text(), u"P-4"_s);
        QCOMPARE(e.edit(u"txtRecapiti"_s)->text(), u"int. 31"_s);
        QCOMPARE(e.fileBytes(), before);

        e.click(u"cmdSalva"_s);
        QCOMPARE(e.t.messages.lastText(), Inserted);
        QCOMPARE(e.count(), 10);
        QCOMPARE(e.position(), u"10"_s);
        PassRecord expected = plainCard(4);
        expected.Scheda = u"00010"_s;
        expected.Duplicati = u"una copia"_s;
        expected.Responsabile = u"Ugo Neri"_s;
        expected.Recapiti = u"int. 31"_s;
        expected.Note = u"nota"_s;
        QCOMPARE(e.cardAt(10), expected);
        // Records have the fixed size PassRecord::Size, so the first nine cards are exactly that
        // many bytes from the start.
        QCOMPARE(e.fileBytes().left(9 * PassRecord::Size), before);
    }

    // Without a card saved first, Duplica only warns: the typed fields, ticked box included, stay
    // as they were and the file is not created.
    void duplicateNeedsASavedCard()
    {
        Editor e;
        e.typeCard();
        e.lost()->setChecked(true);
        const PassRecord typed = e.shown();
        e.click(u"cmdDuplica"_s);
        QCOMPARE(e.t.messages.calls.size(), 1);
        QCOMPARE(e.t.messages.calls[0].kind, MessageCall::Warning);
        QCOMPARE(e.t.messages.calls[0].text, u"Attenzione: la duplicazione di una scheda può avvenire soltanto dopo "
                                             u"che questa è stata inserita in archivio."_s);
        QCOMPARE(e.shown(), typed);
        QVERIFY(!QFile::exists(e.cardPath()));
    }

    // Card 2 of the fixture is out, with attachments in slots 1 and 3.
    void cardThatIsOutKeepsItsStateThroughASave()
    {
        Editor e;
        // A copy of the fixture, so the test can change it freely.
        QVERIFY(QFile::copy(QStringLiteral(INGRESSARIO_FIXTURES "/Schedario_Pass.pro"), e.cardPath()));
        const PassRecord original = e.cardAt(2);
        QVERIFY(original.Stato.startsWith(u"Ritirato da Anna Bianchi"_s));
        const QByteArray before = e.fileBytes();

        e.click(u"cmdPrimo"_s);
        e.click(u"cmdAvanti"_s);
        QCOMPARE(e.position(), u"2"_s);
        QCOMPARE(e.edit(u"txtStato"_s)->text(), original.Stato);
        // A card that is out shows its state read-only; the save writes only the notes typed here
        // and keeps the withdrawal state and attachments.
        QVERIFY(e.edit(u"txtStato"_s)->isReadOnly());
        e.type(u"txtNote"_s, u"Controllato"_s);
        e.click(u"cmdSalva"_s);
        QCOMPARE(e.t.messages.texts(), QStringList{Saved});

        PassRecord expected = original;
        expected.Note = u"Controllato"_s;
        QCOMPARE(e.cardAt(2), expected);
        const QByteArray after = e.fileBytes();
        QCOMPARE(after.size(), before.size());
        // Cards 1, 3 and 4 and the incomplete tail are untouched.
        QCOMPARE(after.left(PassRecord::Size), before.left(PassRecord::Size));
        QCOMPARE(after.mid(2 * PassRecord::Size), before.mid(2 * PassRecord::Size));
    }

    void lostFlagBytes_data()
    {
        // The ticked row starts from a card that is not lost and the unticked row from busyCard,
        // which is, so the one click below always changes the box.
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ticked") << true << QByteArray("\x02\x53\xEC", 3);
        QTest::newRow("unticked") << false << QByteArray("\x02\x4E\x6F", 3);
    }

    void lostFlagBytes()
    {
        QFETCH(bool, ticked);
        QFETCH(QByteArray, bytes);
        Editor e;
        e.writeCards({ticked ? plainCard(1) : busyCard(1)});
        e.click(u"cmdPrimo"_s);
        QCOMPARE(e.lost()->isChecked(), !ticked);
        QTest::mouseClick(e.lost(), Qt::LeftButton, {}, QPoint(8, e.lost()->height() / 2));
        QCOMPARE(e.lost()->isChecked(), ticked);
        e.click(u"cmdSalva"_s);
        // The flag's length byte and its two bytes, where the hand-typed layout puts them.
        QCOMPARE(e.fileBytes().mid(handFieldOf(&PassRecord::Smarrita).offset, 3), bytes);
    }

    // A flag that is neither "Sì" nor "No" (card 4 of the fixture: empty) leaves the box as it was.
    void unexpectedLostFlagLeavesTheBox()
    {
        Editor e;
        QVERIFY(QFile::copy(QStringLiteral(INGRESSARIO_FIXTURES "/Schedario_Pass.pro"), e.cardPath()));
        e.click(u"cmdUltimo"_s);
        QCOMPARE(e.position(), u"4"_s);
        QVERIFY(!e.lost()->isChecked());
        e.click(u"cmdIndietro"_s); // card 3 is lost
        QVERIFY(e.lost()->isChecked());
        // Back on card 4 the box keeps the tick that card 3 gave it.
        e.click(u"cmdAvanti"_s);
        QCOMPARE(e.edit(u"txtCodice"_s)->text(), u"X-04"_s);
        QVERIFY(e.lost()->isChecked());
    }

    void navigation_data()
    {
        // start 0 begins at an empty position with "shown" typed as the code; any other start
        // shows a marker card whose code is "shown" at that position without reading the file, so
        // "shown" after the click means the window did not move.
        QTest::addColumn<int>("start"); // 0: empty position
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("codice"); // "shown" marks fields left as they were
        QTest::newRow("first") << 2 << u"cmdPrimo"_s << u"1"_s << u"P-1"_s;
        QTest::newRow("last") << 1 << u"cmdUltimo"_s << u"3"_s << u"P-3"_s;
        QTest::newRow("next") << 2 << u"cmdAvanti"_s << u"3"_s << u"P-3"_s;
        QTest::newRow("previous") << 2 << u"cmdIndietro"_s << u"1"_s << u"P-1"_s;
        QTest::newRow("next on the last") << 3 << u"cmdAvanti"_s << u"3"_s << u"shown"_s;
        QTest::newRow("previous on the first") << 1 << u"cmdIndietro"_s << u"1"_s << u"shown"_s;
        QTest::newRow("next from an empty position") << 0 << u"cmdAvanti"_s << u"1"_s << u"P-1"_s;
        QTest::newRow("previous from an empty position") << 0 << u"cmdIndietro"_s << u"1"_s << u"P-1"_s;
    }

    void navigation()
    {
        QFETCH(int, start);
        QFETCH(QString, command);
        QFETCH(QString, position);
        QFETCH(QString, codice);
        Editor e;
        e.writeCards({plainCard(1), plainCard(2), busyCard(3)});
        PassRecord marker = plainCard(99);
        marker.Codice = u"shown"_s;
        // Shown this way the marker counts as unchanged, so leaving it asks nothing.
        if (start > 0)
            e.w.showCard(start, marker);
        else
            e.type(u"txtCodice"_s, u"shown"_s);

        e.click(command);
        // A typed code is a change on screen: leaving it asks first (answered No by the script).
        QCOMPARE(e.t.messages.texts(), start > 0 || codice == u"shown"_s ? QStringList() : QStringList{UnsavedChanges});
        QCOMPARE(e.position(), position);
        QCOMPARE(e.edit(u"txtCodice"_s)->text(), codice);
        // The whole card shown matches the file's card at the new position.
        if (codice != u"shown"_s)
            QCOMPARE(e.shown(), e.cardAt(position.toLongLong()));
    }

    // The position label is spoken as its text and described as the card's position.
    void screenReadersReadThePosition()
    {
        Editor e;
        e.writeCards({plainCard(1), plainCard(2)});
        auto* lblPosizione = e.w.findChild<QLabel*>(u"lblPosizione"_s);
        e.click(u"cmdUltimo"_s);
        QCOMPARE(Spoken::name(lblPosizione), u"2"_s);
        e.click(u"cmdIndietro"_s);
        QCOMPARE(Spoken::name(lblPosizione), u"1"_s);
        QCOMPARE(Spoken::description(lblPosizione), u"Posizione della scheda"_s);
    }

    void emptyFile_data()
    {
        // missing leaves no file; otherwise an empty file is made. Next from position 2 on an
        // empty file empties the position, previous keeps it, and previous on position 1 says
        // nothing at all; in every row the code field is left as it was and a missing file ends up
        // created empty.
        QTest::addColumn<bool>("missing");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("message");
        QTest::addColumn<QString>("position");
        QTest::newRow("first, missing file") << true << 0 << u"cmdPrimo"_s << true << QString();
        QTest::newRow("last, empty file") << false << 0 << u"cmdUltimo"_s << true << QString();
        QTest::newRow("next empties the position") << false << 2 << u"cmdAvanti"_s << true << QString();
        QTest::newRow("next, missing file") << true << 0 << u"cmdAvanti"_s << true << QString();
        QTest::newRow("previous keeps the position") << false << 2 << u"cmdIndietro"_s << true << u"2"_s;
        QTest::newRow("previous on position 1") << true << 1 << u"cmdIndietro"_s << false << u"1"_s;
    }

    void emptyFile()
    {
        QFETCH(bool, missing);
        QFETCH(int, start);
        QFETCH(QString, command);
        QFETCH(bool, message);
        QFETCH(QString, position);
        Editor e;
        if (!missing) {
            // Opened for writing and closed at the end of the block, leaving a file of zero bytes.
            QFile f(e.cardPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (start > 0)
            e.w.showCard(start, plainCard(7));
        // The code shown before the click, to prove the click changes no field.
        const QString codice = e.edit(u"txtCodice"_s)->text();

        e.click(command);
        if (message) {
            QCOMPARE(e.t.messages.calls.size(), 1);
            QCOMPARE(e.t.messages.calls[0].kind, MessageCall::Information);
            QCOMPARE(e.t.messages.calls[0].text, EmptyFile);
        } else {
            QCOMPARE(e.t.messages.calls.size(), 0);
        }
        QCOMPARE(e.position(), position);
        QCOMPARE(e.edit(u"txtCodice"_s)->text(), codice);
        QVERIFY2(QFile::exists(e.cardPath()), "the card file is created empty when missing");
        QCOMPARE(QFileInfo(e.cardPath()).size(), 0);
    }

    // Moving forward onto card 3 brings its attachments with it: the name in slot 2 and the
    // description in slot 3 are card 3's.
    void afterNextEveryCarrierHoldsTheNewCard()
    {
        Editor e;
        e.writeCards({plainCard(1), plainCard(2), busyCard(3)});
        e.click(u"cmdPrimo"_s);
        e.click(u"cmdAvanti"_s);
        e.click(u"cmdAvanti"_s);
        QCOMPARE(e.position(), u"3"_s);
        QCOMPARE(e.shown(), e.cardAt(3));
        QCOMPARE(e.w.attachmentFile(2), u"foto.jpg"_s);
        QCOMPARE(e.w.attachmentDescription(3), u"Appunti"_s);
    }

    // Anything that keeps the card file from opening: the access message as an error, nothing changed.
    void unopenableCardFile_data()
    {
        // Each browse command starts on a shown card 2; the save is tried both for a new card and
        // for a shown one.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("start");
        for (const QString& command : {u"cmdPrimo"_s, u"cmdUltimo"_s, u"cmdAvanti"_s, u"cmdIndietro"_s})
            QTest::newRow(qPrintable(command)) << command << 2;
        QTest::newRow("save a new card") << u"cmdSalva"_s << 0;
        QTest::newRow("save a shown card") << u"cmdSalva"_s << 2;
    }

    void unopenableCardFile()
    {
        QFETCH(QString, command);
        QFETCH(int, start);
        Editor e;
        // A folder where the card file should be: it exists, so it is not created, and it cannot be opened.
        QVERIFY(QDir(e.t.ctx.programFolder).mkdir(QString::fromLatin1(CardFile::FileName)));
        // The busy card is shown first, then the required fields typed over it, so the window has
        // both a held card and unsaved typing to keep.
        if (start > 0)
            e.w.showCard(start, busyCard(start));
        e.typeCard();
        const PassRecord before = e.shown();
        const QString position = e.position();

        e.click(command);
        QCOMPARE(e.t.messages.calls.size(), 1);
        QCOMPARE(e.t.messages.calls[0].kind, MessageCall::Error);
        QCOMPARE(e.t.messages.calls[0].text, ArchiveMessages::CardFileAccess);
        QCOMPARE(e.shown(), before);
        QCOMPARE(e.position(), position);
        // Still the folder: nothing replaced it.
        QVERIFY(QFileInfo(e.cardPath()).isDir());
    }

    // Another workstation holds the card file's lock for longer than the program waits: the save
    // shows the waiting cursor meanwhile, then gives up with the access message, nothing written
    // and the window as it was. Once the lock is free the same save goes through.
    void saveGivesUpWhileTheLockIsHeldElsewhere_data()
    {
        QTest::addColumn<bool>("shownCard");
        QTest::newRow("new card") << false;
        QTest::newRow("shown card") << true;
    }

    void saveGivesUpWhileTheLockIsHeldElsewhere()
    {
        QFETCH(bool, shownCard);
        Editor e;
        e.writeCards({plainCard(1), busyCard(2)});
        if (shownCard)
            e.click(u"cmdUltimo"_s);
        e.typeCard();
        const PassRecord typed = e.shown();
        const QString position = e.position();
        const QByteArray before = e.fileBytes();

        // As the program waits: a wait that runs out is told to the message, which names its cause.
        e.t.ctx.lockGaveUp = std::make_shared<bool>(false);
        e.t.ctx.lockWait = programLockWait(e.t.messages, std::chrono::milliseconds(300), e.t.ctx.lockGaveUp);
        QList<int> cursorWhileWaiting;
        // The wait's own callback still runs; the wrapper adds a note of the cursor shape each
        // time waiting starts, -1 when no override cursor is set.
        const auto showWaiting = e.t.ctx.lockWait.waiting;
        e.t.ctx.lockWait.waiting = [&](bool waiting) {
            showWaiting(waiting);
            if (waiting)
                cursorWhileWaiting << (QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
        };
        bool cursorBackForTheMessage = false;
        // Notes whether the override cursor was already gone when the message appeared.
        e.t.messages.onMessage = [&] { cursorBackForTheMessage = !QApplication::overrideCursor(); };

        // Held until the reset below; meanwhile the save cannot take the lock.
        auto other = std::make_unique<LockHolder>(e.cardPath());
        QVERIFY(other->holds());
        e.click(u"cmdSalva"_s);

        // One wait, under the waiting cursor.
        QCOMPARE(cursorWhileWaiting, QList<int>{Qt::WaitCursor});
        QCOMPARE(e.t.messages.calls.size(), 1);
        QCOMPARE(e.t.messages.calls[0].kind, MessageCall::Error);
        QCOMPARE(e.t.messages.calls[0].text,
                 u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                 u"Un'altra postazione sta salvando nello stesso archivio: attendere qualche istante e riprovare."_s);
        QVERIFY(cursorBackForTheMessage);
        QCOMPARE(e.fileBytes(), before);
        QCOMPARE(e.shown(), typed);
        QCOMPARE(e.position(), position);

        // Releases the lock, so the same save can go through.
        other.reset();
        e.click(u"cmdSalva"_s);
        QCOMPARE(e.t.messages.lastText(), shownCard ? Saved : Inserted);
        QCOMPARE(e.position(), shownCard ? u"2"_s : u"3"_s);
        QCOMPARE(e.cardAt(shownCard ? 2 : 3).Codice, u"B-01"_s);
        QCOMPARE(cursorWhileWaiting.size(), 1); // a free lock: no waiting
        QVERIFY(!QApplication::overrideCursor());
    }

    // After the window is built the program folder is pointed at a folder that does not exist; the
    // save reports the access message and does not create the folder.
    void missingProgramFolderGivesTheAccessMessage()
    {
        Editor e;
        e.t.ctx.programFolder = e.t.dir.filePath(u"non-esiste/"_s);
        e.typeCard();
        e.click(u"cmdSalva"_s);
        QCOMPARE(e.t.messages.calls.size(), 1);
        QCOMPARE(e.t.messages.calls[0].kind, MessageCall::Error);
        QCOMPARE(e.t.messages.calls[0].text, ArchiveMessages::CardFileAccess);
        QCOMPARE(e.position(), QString());
        QVERIFY(!QDir(e.t.ctx.programFolder).exists());

        // The duplicate's access check: the resets stay, the error replaces the information.
        e.t.messages.calls.clear();
        e.w.showCard(3, busyCard(3));
        e.click(u"cmdDuplica"_s);
        QCOMPARE(e.t.messages.texts(), QStringList{ArchiveMessages::CardFileAccess});
        QCOMPARE(e.position(), QString());
        QCOMPARE(e.w.heldCard().PersonaRit, QString());

        // A data folder named elsewhere (the share) is named, not the program's folder.
        e.t.messages.calls.clear();
        // With the data folder not beside the program, the message names that folder and asks
        // about write privileges and free space.
        e.t.ctx.dataBesideProgram = false;
        e.typeCard();
        e.click(u"cmdSalva"_s);
        QCOMPARE(e.t.messages.texts(),
                 QStringList{u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                             u"Accertarsi di possedere i privilegi di scrittura nella cartella dei dati "_s +
                             e.t.ctx.programFolder + u" e che vi sia spazio libero."_s});
    }

    // A return registered from another workstation after the card was shown here is not undone by
    // a save of the older state.
    void saveRefusesToUndoAnOperationMadeElsewhere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("returned meanwhile") << u"return"_s;
        QTest::newRow("withdrawn again meanwhile") << u"withdrawal"_s;
    }

    // Card 2 is shown, notes typed, then the file's card 2 rewritten behind the window. The save
    // compares the file with the card shown, refuses, warns and shows the file's card with the
    // typed notes on top; the second save goes through because what is held now matches the file.
    void saveRefusesToUndoAnOperationMadeElsewhere()
    {
        QFETCH(QString, change);
        Editor e;
        e.writeCards({plainCard(1), busyCard(2)});
        e.click(u"cmdUltimo"_s);
        e.type(u"txtNote"_s, u"modifica locale"_s);

        // Read from the file, so only the one change below differs from what the window holds.
        PassRecord elsewhere = e.cardAt(2);
        if (change == u"return"_s) {
            elsewhere.Stato = PassValues::Disponibile;
            elsewhere.DataRic = u"04/11/2026"_s;
        } else {
            // A changed minute of the withdrawal is enough to count as a new operation.
            elsewhere.MinutiRit = u"06"_s;
        }
        QVERIFY(withCardFile(e.t.ctx.programFolder, [&](CardFile& f) { return f.rewriteAt(2, elsewhere); }));
        const QByteArray before = e.fileBytes();
        const PassRecord typed = e.shown();

        e.click(u"cmdSalva"_s);
        QCOMPARE(e.t.messages.calls.size(), 1);
        QCOMPARE(e.t.messages.calls[0].kind, MessageCall::Warning);
        QCOMPARE(e.t.messages.calls[0].text, ChangedElsewhereShown);
        QCOMPARE(e.fileBytes(), before);
        // The card as it is now, with the typed notes over it; nothing to type again.
        PassRecord merged = elsewhere;
        merged.Note = typed.Note;
        QCOMPARE(e.shown(), merged);
        QCOMPARE(e.position(), u"2"_s);

        e.click(u"cmdSalva"_s);
        QCOMPARE(e.t.messages.lastText(), Saved);
        QCOMPARE(e.cardAt(2), merged);
    }

    // Whatever another workstation changed in the card after it was shown here — the lost flag, the
    // notes, an attachment — is not put back by a save of the older card.
    void saveRefusesToUndoAnEditMadeElsewhere_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("lost flag cleared") << u"Smarrita"_s;
        QTest::newRow("notes") << u"Note"_s;
        QTest::newRow("attachment name") << u"File02"_s;
        QTest::newRow("attachment description") << u"Desc03"_s;
        QTest::newRow("identifier") << u"Codice"_s;
        QTest::newRow("the field typed here") << u"Recapiti"_s;
    }

    // The same refusal for plain edits: each row changes one field of card 2 in the file while the
    // contacts are typed in the window.
    void saveRefusesToUndoAnEditMadeElsewhere()
    {
        QFETCH(QString, field);
        Editor e;
        e.writeCards({plainCard(1), busyCard(2)});
        e.click(u"cmdUltimo"_s);
        e.type(u"txtRecapiti"_s, u"int. 77"_s);

        PassRecord elsewhere = e.cardAt(2);
        // A pointer to the member named by the row, the identifier for any name not listed.
        QString PassRecord::*member = field == u"Smarrita"_s   ? &PassRecord::Smarrita
                                      : field == u"Note"_s     ? &PassRecord::Note
                                      : field == u"File02"_s   ? &PassRecord::File02
                                      : field == u"Desc03"_s   ? &PassRecord::Desc03
                                      : field == u"Recapiti"_s ? &PassRecord::Recapiti
                                                               : &PassRecord::Codice;
        // The lost flag goes to No, busyCard having it set to Si; every other field gets a text
        // the window never had.
        elsewhere.*member = field == u"Smarrita"_s ? PassValues::No : u"altra postazione"_s;
        QVERIFY(withCardFile(e.t.ctx.programFolder, [&](CardFile& f) { return f.rewriteAt(2, elsewhere); }));
        const QByteArray before = e.fileBytes();
        const PassRecord typed = e.shown();

        e.click(u"cmdSalva"_s);
        QCOMPARE(e.t.messages.calls.size(), 1);
        QCOMPARE(e.t.messages.calls[0].kind, MessageCall::Warning);
        QCOMPARE(e.t.messages.calls[0].text, ChangedElsewhereShown);
        QCOMPARE(e.fileBytes(), before);
        // The other workstation's change is shown, and what was typed here stays over it (where
        // both changed the same field, the text typed here, which the operator sees before saving).
        PassRecord merged = elsewhere;
        merged.Recapiti = typed.Recapiti;
        QCOMPARE(e.shown(), merged);
        QCOMPARE(e.position(), u"2"_s);

        // Saved again, the file takes both.
        e.click(u"cmdSalva"_s);
        QCOMPARE(e.t.messages.lastText(), Saved);
        QCOMPARE(e.cardAt(2), merged);
    }

    // The editor's own save is what the next save compares with: saving twice, and saving a card
    // just appended, are not taken for a change made elsewhere.
    void saveAfterSaveIsNotRefused()
    {
        // Card 1 starts lost and the click unticks it, so the stored flag becomes No. Two saves of
        // the same card, then a new card appended and saved again: none is refused, as the
        // messages show.
        Editor e;
        e.writeCards({busyCard(1)});
        e.click(u"cmdPrimo"_s);
        QTest::mouseClick(e.lost(), Qt::LeftButton);
        e.type(u"txtNote"_s, u"  prima  "_s);
        e.click(u"cmdSalva"_s);
        e.type(u"txtNote"_s, u"seconda"_s);
        e.click(u"cmdSalva"_s);
        e.click(u"cmdNuovo"_s);
        e.typeCard();
        e.click(u"cmdSalva"_s);
        e.type(u"txtNote"_s, u"terza"_s);
        e.click(u"cmdSalva"_s);
        QCOMPARE(e.t.messages.texts(), QStringList({Saved, Saved, Inserted, Saved}));
        QCOMPARE(e.cardAt(1).Note, u"seconda"_s);
        QCOMPARE(e.cardAt(1).Smarrita, PassValues::No);
        QCOMPARE(e.cardAt(2).Note, u"terza"_s);
    }

    // Card 5 shown without changes: New asks nothing and clears the fields to a blank card, state
    // available and not lost, with the focus on the code and no file touched.
    void newClearsEverything()
    {
        Editor e;
        e.w.showCard(5, busyCard(5));
        e.edit(u"txtNote"_s)->setFocus();
        e.click(u"cmdNuovo"_s);
        QCOMPARE(e.t.messages.calls.size(), 0);
        QCOMPARE(e.position(), QString());
        QVERIFY(e.w.heldCard() == PassRecord{});
        PassRecord blank;
        blank.Stato = PassValues::Disponibile;
        blank.Smarrita = PassValues::No;
        QCOMPARE(e.shown(), blank);
        QCOMPARE(QApplication::focusWidget(), e.edit(u"txtCodice"_s));
        QVERIFY(!QFile::exists(e.cardPath()));
    }

    // Return moves along a fixed chain of fields and wraps from the notes back to the code. The
    // read-only state field keeps its own colour even with the focus, and Return there goes to the
    // duplicates field; the field left behind goes back to the resting colour.
    void enterChainAndColours()
    {
        Editor e;
        QCOMPARE(QApplication::focusWidget(), e.edit(u"txtCodice"_s));
        QCOMPARE(ScreenKit::FieldColours::colourOf(e.edit(u"txtCodice"_s)), Look::rgb(Look::Role::FieldFocused));
        const QStringList chain{u"txtCodice"_s, u"txtTipo"_s,         u"txtUtilizzo"_s, u"txtDuplicati"_s,
                                u"txtLuogo"_s,  u"txtResponsabile"_s, u"txtRecapiti"_s, u"txtPersone"_s,
                                u"txtNote"_s,   u"txtCodice"_s};
        for (qsizetype i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), chain[i]);
        }
        QLineEdit* stato = e.edit(u"txtStato"_s);
        // Reached by Tab focus, since the state field is not in the Return chain.
        stato->setFocus(Qt::TabFocusReason);
        QCOMPARE(ScreenKit::FieldColours::colourOf(stato), Look::rgb(Look::Role::CardStateField));
        QTest::keyClick(stato, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e.edit(u"txtDuplicati"_s));
        QCOMPARE(ScreenKit::FieldColours::colourOf(e.edit(u"txtDuplicati"_s)), Look::rgb(Look::Role::FieldFocused));
        QCOMPARE(ScreenKit::FieldColours::colourOf(stato), Look::rgb(Look::Role::CardStateField));
        QCOMPARE(ScreenKit::FieldColours::colourOf(e.edit(u"txtCodice"_s)), Look::rgb(Look::Role::FieldAtRest));
    }

    // Closing hides the window; the launcher shows it again as a blank new card, the focus on the
    // identifier and no other field left yellow.
    void reopeningStartsANewCard()
    {
        Editor e;
        e.w.showCard(2, busyCard(2));
        QLineEdit* note = e.edit(u"txtNote"_s);
        ScreenKit::moveFocus(note);
        QCOMPARE(ScreenKit::FieldColours::colourOf(note), Look::rgb(Look::Role::FieldFocused));
        e.click(u"cmdEsci"_s);
        QVERIFY(!e.w.isVisible());

        e.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&e.w));
        QCOMPARE(e.position(), QString());
        QCOMPARE(e.edit(u"txtCodice"_s)->text(), QString());
        QCOMPARE(e.edit(u"txtStato"_s)->text(), PassValues::Disponibile);
        QVERIFY(!e.lost()->isChecked());
        QVERIFY(e.w.heldCard() == PassRecord{});
        QCOMPARE(QApplication::focusWidget(), e.edit(u"txtCodice"_s));
        QCOMPARE(ScreenKit::FieldColours::colourOf(e.edit(u"txtCodice"_s)), Look::rgb(Look::Role::FieldFocused));
        QCOMPARE(ScreenKit::FieldColours::colourOf(note), Look::rgb(Look::Role::FieldAtRest));
        QVERIFY(!QFile::exists(e.cardPath()));
    }

    // The print window is the editor's companion for one use: it gets the fields as they are on
    // screen, unsaved typing included, and is gone once closed.
    void printOpensTheCardPrintWithTheShownFields()
    {
        Editor e;
        e.w.showCard(2, busyCard(2));
        e.type(u"txtNote"_s, u"non ancora salvata"_s);
        bool seen = false;
        // Queued before the click so it runs inside the print window's modal loop; it checks the
        // window and closes it with Annulla, which lets the click return.
        QTimer::singleShot(0, &e.w, [&] {
            auto* print = e.w.findChild<TfrmStampaScheda_Chiave*>();
            QVERIFY(print);
            seen = true;
            QVERIFY(print->isVisible());
            QVERIFY(print->isModal());
            QCOMPARE(print->value(u"txtCodice"_s), u"P-2"_s);
            QCOMPARE(print->value(u"txtStato"_s), busyCard(2).Stato);
            QCOMPARE(print->value(u"txtNote"_s), u"non ancora salvata"_s);
            QTest::mouseClick(print->btnAnnulla, Qt::LeftButton);
        });
        e.click(u"cmdStampa"_s);
        QVERIFY(seen);
        QVERIFY(!e.w.findChild<TfrmStampaScheda_Chiave*>());
        // Closing without printing asks for no printer and writes no card.
        QVERIFY(e.t.printers.requestedPageCounts.isEmpty());
        QVERIFY(!QFile::exists(e.cardPath()));
    }

    void guideShowsTheCardFilePage()
    {
        Editor e;
        QString title;
        // Runs inside the guide's loop, reads its title and closes it.
        QTimer::singleShot(0, &e.w, [&] {
            auto* guide = e.w.findChild<TfrmGuida*>();
            QVERIFY(guide);
            title = guide->lblTitolo->text();
            QTest::mouseClick(guide->btnChiudi, Qt::LeftButton);
        });
        e.click(u"cmdGuida"_s);
        QCOMPARE(title, u"App Schedario Pass"_s);
        QVERIFY(!e.w.findChild<TfrmGuida*>());
    }

    // Hovering a control shows its help text in the info panel; hovering the code field leaves the
    // previous text in place, and hovering the place title clears it.
    void statusTexts()
    {
        Editor e;
        auto* info = e.w.findChild<QLabel*>(u"panInfo"_s);
        QVERIFY(info);
        QCOMPARE(info->text(), u"Pronto per archiviare una nuova scheda..."_s);
        auto moveOver = [&](const QString& name) {
            auto* control = e.w.findChild<QWidget*>(name);
            QTest::mouseMove(&e.w, control->mapTo(&e.w, control->rect().center()));
        };
        const QString duplicate =
            u"Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."_s;
        moveOver(u"cmdDuplica"_s);
        QCOMPARE(info->text(), duplicate);
        moveOver(u"txtCodice"_s);
        QCOMPARE(info->text(), duplicate);
        moveOver(u"cmdEsci"_s);
        QCOMPARE(info->text(), u"Esci da questa schermata."_s);
        moveOver(u"chkSmarrita"_s);
        QCOMPARE(info->text(), u"Spunta questa casella per indicare che il pass è stato smarrito."_s);
        moveOver(u"titLuogo"_s);
        QCOMPARE(info->text(), QString());
    }

    // ---- Keyboard ----------------------------------------------------------------------------

    // A note typed into card 1, then the card left in one of the ways an operator leaves it.
    void unsavedChangesAreAskedAbout_data()
    {
        // Card 1 is shown with a note typed, one answer queued, then the card is left. Yes saves
        // before leaving, Cancel stays on card 1, No leaves without saving. "nota" types the saved
        // note back, so nothing counts as changed and nothing is asked; "no code" also clears the
        // code, so the save after Yes stops with the code warning and the window stays on card 1.
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QString>("typed"); // into the note; "-" types nothing, "no code" clears the code
        QTest::addColumn<int>("answer");    // Messages::Answer
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("note"); // of card 1 in the file afterwards
        using A = Messages::Answer;
        QTest::newRow("next, No") << u"cmdAvanti"_s << u"nuova"_s << int(A::No) << u"2"_s << u"nota"_s;
        QTest::newRow("next, Yes") << u"cmdAvanti"_s << u"nuova"_s << int(A::Yes) << u"2"_s << u"nuova"_s;
        QTest::newRow("next, Cancel") << u"cmdAvanti"_s << u"nuova"_s << int(A::Cancel) << u"1"_s << u"nota"_s;
        QTest::newRow("first again, Yes") << u"cmdPrimo"_s << u"nuova"_s << int(A::Yes) << u"1"_s << u"nuova"_s;
        QTest::newRow("new, Cancel") << u"cmdNuovo"_s << u"nuova"_s << int(A::Cancel) << u"1"_s << u"nota"_s;
        QTest::newRow("new, Yes") << u"cmdNuovo"_s << u"nuova"_s << int(A::Yes) << QString() << u"nuova"_s;
        QTest::newRow("close, Cancel") << u"cmdEsci"_s << u"nuova"_s << int(A::Cancel) << u"1"_s << u"nota"_s;
        QTest::newRow("close, No") << u"cmdEsci"_s << u"nuova"_s << int(A::No) << u"1"_s << u"nota"_s;
        QTest::newRow("search hand-over, Cancel") << u"search"_s << u"nuova"_s << int(A::Cancel) << u"1"_s << u"nota"_s;
        QTest::newRow("search hand-over, Yes") << u"search"_s << u"nuova"_s << int(A::Yes) << u"3"_s << u"nuova"_s;
        QTest::newRow("Yes, but the save refuses")
            << u"cmdAvanti"_s << u"no code"_s << int(A::Yes) << u"1"_s << u"nota"_s;
        QTest::newRow("nothing typed") << u"cmdAvanti"_s << u"-"_s << int(A::Cancel) << u"2"_s << u"nota"_s;
        QTest::newRow("typed, then typed back") << u"cmdAvanti"_s << u"nota"_s << int(A::Cancel) << u"2"_s << u"nota"_s;
    }

    void unsavedChangesAreAskedAbout()
    {
        QFETCH(QString, leave);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, position);
        QFETCH(QString, note);
        Editor e;
        e.writeCards({busyCard(1), plainCard(2), plainCard(3)});
        e.click(u"cmdPrimo"_s);
        QCOMPARE(e.position(), u"1"_s);
        if (typed == u"no code"_s) {
            e.type(u"txtNote"_s, u"nuova"_s);
            e.type(u"txtCodice"_s, QString());
        } else if (typed != u"-"_s) {
            e.type(u"txtNote"_s, typed);
        }
        // One answer for the unsaved-changes question; rows that are not asked leave it unused.
        e.t.messages.choices.enqueue(Messages::Answer(answer));

        if (leave == u"search"_s) {
            // The search by keys, as an operator: the code, Enter on Cerca, Enter on the result.
            QVERIFY(searchByKeys(u"p-3"_s, [&] { e.click(u"cmdTrova"_s); }));
        } else {
            e.click(leave);
        }

        // Asked only when the note differs from the saved "nota".
        const bool asked = typed != u"-"_s && typed != u"nota"_s;
        QStringList expected;
        if (asked)
            expected << UnsavedChanges;
        if (asked && answer == int(Messages::Answer::Yes))
            expected
                << (typed == u"no code"_s
                        ? u"Attenzione: per salvare la scheda è necessario indicare il numero identificativo del pass."_s
                        : Saved);
        QCOMPARE(e.t.messages.texts(), expected);
        QCOMPARE(e.cardAt(1).Note, note);
        QCOMPARE(e.count(), 3);
        // Only a close that is not cancelled hides the window; the others stay visible and are
        // checked further.
        QCOMPARE(e.w.isVisible(), leave != u"cmdEsci"_s || answer == int(Messages::Answer::Cancel));
        if (!e.w.isVisible())
            return;
        QCOMPARE(e.position(), position);
        if (position == u"1"_s) {
            // Staying keeps what was typed; coming back to the saved card shows it as saved, and
            // its next save is not taken for a change made elsewhere.
            QCOMPARE(e.edit(u"txtNote"_s)->text(), typed == u"no code"_s ? u"nuova"_s : typed);
            e.t.messages.calls.clear();
            // The code is typed again because the "no code" row cleared it; the save must then go
            // through without being refused.
            e.edit(u"txtCodice"_s)->selectAll();
            QTest::keyClicks(e.edit(u"txtCodice"_s), u"P-1"_s);
            e.click(u"cmdSalva"_s);
            QCOMPARE(e.t.messages.texts(), QStringList{Saved});
        }
    }

    // Shortcuts pressed in the focused field do what the toolbar buttons do; each step checks the
    // position and code afterwards, Ctrl+N ending on a blank new card.
    void toolbarKeysBrowseAsClicksDo()
    {
        Editor e;
        e.writeCards({plainCard(1), plainCard(2), plainCard(3)});
        QCOMPARE(QApplication::focusWidget(), e.edit(u"txtCodice"_s));
        // Each key pressed in a field, as the operator types; the card shown after it.
        const QList<std::tuple<Qt::Key, Qt::KeyboardModifiers, QString, QString>> steps{
            {Qt::Key_End, Qt::ControlModifier, u"3"_s, u"P-3"_s},
            {Qt::Key_PageUp, Qt::NoModifier, u"2"_s, u"P-2"_s},
            {Qt::Key_PageUp, Qt::NoModifier, u"1"_s, u"P-1"_s},
            {Qt::Key_PageDown, Qt::NoModifier, u"2"_s, u"P-2"_s},
            {Qt::Key_Home, Qt::ControlModifier, u"1"_s, u"P-1"_s},
            {Qt::Key_N, Qt::ControlModifier, QString(), QString()},
        };
        for (const auto& [key, modifiers, position, code] : steps) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            QCOMPARE(e.position(), position);
            QCOMPARE(e.edit(u"txtCodice"_s)->text(), code);
        }
        // Save's key runs the save's checks: an empty card stops at the identifier.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(e.t.messages.calls.size(), 1);
        QCOMPARE(e.t.messages.calls[0].kind, MessageCall::Warning);
        QCOMPARE(e.count(), 3);
        QCOMPARE(e.w.findChild<QAbstractButton*>(u"cmdSalva"_s)->toolTip(),
                 u"Salva la scheda corrente in archivio. (Ctrl+S)"_s);
        QCOMPARE(e.w.findChild<QAbstractButton*>(u"cmdAvanti"_s)->toolTip(),
                 u"Visualizza la scheda successiva in archivio. (PgDown)"_s);
    }

    // A new card entered with keys only, Tab between fields, saved with Ctrl+S and found again
    // with Ctrl+F.
    void newCardSavedAndFoundByKeysOnly()
    {
        Editor e;
        e.writeCards({plainCard(1)});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        for (const auto& [name, text] : {std::pair{u"txtCodice"_s, u"B-01"_s},
                                         {u"txtTipo"_s, u"Badge"_s},
                                         {u"txtUtilizzo"_s, u"Ingresso principale"_s},
                                         {u"txtLuogo"_s, u"Reception"_s},
                                         {u"txtPersone"_s, u"Visitatori"_s}}) {
            QVERIFY2(tabTo(e.edit(name)), qPrintable(name));
            QTest::keyClicks(QApplication::focusWidget(), text);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(e.t.messages.texts(), QStringList{Inserted});

        // The bytes of the same card written whole: what the save by a click writes.
        PassRecord expected;
        expected.Codice = u"B-01"_s;
        expected.Tipo = u"Badge"_s;
        expected.Utilizzo = u"Ingresso principale"_s;
        expected.Stato = PassValues::Disponibile;
        expected.Luogo = u"Reception"_s;
        expected.Persone = u"Visitatori"_s;
        expected.Smarrita = PassValues::No;
        // A separate context, so the card file built by hand has its own folder.
        TestContext byHand;
        QVERIFY(DataFiles::writeCards(byHand.ctx, {plainCard(1), numbered(expected, 2)}));
        // The saved file equals, byte for byte, card 1 plus the expected card numbered 2 as
        // writeCards writes them.
        QCOMPARE(e.fileBytes(), DataFiles::fileBytes(byHand.ctx.file(QString::fromLatin1(CardFile::FileName))));

        // Found again: Ctrl+Home leaves it, Ctrl+F searches by its code, Enter on the result shows it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(e.position(), u"1"_s);
        QVERIFY(searchByKeys(u"b-01"_s,
                             [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier); }));
        QCOMPARE(e.position(), u"2"_s);
        QCOMPARE(e.edit(u"txtCodice"_s)->text(), u"B-01"_s);
        QCOMPARE(e.edit(u"txtLuogo"_s)->text(), u"Reception"_s);
    }
};

QTEST_MAIN(tst_Schedario_Chiavi)
#include "tst_Schedario_Chiavi.moc"
