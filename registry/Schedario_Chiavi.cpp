/*
 * Shows the pass cards of the card file one at a time, and lets the operator create, edit,
 * duplicate and save them, move through the file, and undo a pass's withdrawal. buildWindow lays
 * out the toolbar, the fields and the status line, and binds each card field to its widget through
 * m_fields. Three pieces of state go together: m_card holds the card with the parts not on screen,
 * m_asRead holds the card as the file held it, and m_shownAsLoaded holds the field texts as they
 * were loaded. A change on screen is found by comparing the current texts with m_shownAsLoaded.
 * Saving a card already in the file rewrites it only while the file still holds m_asRead, and a
 * card at position 0 is appended. The search, lost-list and attachment windows run modally and
 * hand their results back through signals.
 */
#include "registry/Schedario_Chiavi.h"

#include "archives/CardFile.h"
#include "archives/HistoryFile.h"
#include "archives/Win1252.h"
#include "lists/RiepSmarrite.h"
#include "printing/FormDesigns.h"
#include "registry/AllegaCartella.h"
#include "registry/ExpChiavi.h"
#include "registry/StampaScheda_Chiave.h"
#include "registry/TrovaSchedario_Chiavi.h"
#include "shell/ArchiveMessages.h"
#include "shell/Dates.h"
#include "shell/Guida.h"
#include "shell/Look.h"
#include "shell/Navigation.h"
#include "shell/PictureButton.h"
#include "shell/ScreenKit.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Texts of the notices and questions shown below; each handler only picks one.
const QString EmptyFile = u"L'archivio non contiene nessuna scheda."_s;
const QString Inserted = u"La scheda corrente è stata inserita in archivio."_s;
const QString Saved = u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s;
const QString UnsavedChanges = u"Salvare le modifiche alla scheda?"_s;
const QString DuplicateFirst =
    u"Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata inserita in archivio."_s;
const QString Duplicated = u"E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                           u"Al termine premere Salva per inserire la scheda in archivio."_s;
// A save that would put back a state that another workstation has changed since the card was shown.
QString undoQuestion(const QString& code)
{
    // The caller passes the code already trimmed, so no padding from the stored field reaches the
    // question.
    return u"Annullare il ritiro del pass "_s + code +
           u"? Il pass tornerà disponibile e l'operazione non sarà registrata nello storico."_s;
}

const QString HistoryUnreadable =
    u"Attenzione: lo storico delle operazioni non è leggibile e il ritiro non è stato annullato.\n\r\n\r"
    u"Controllare che la cartella dei dati sia collegata e riprovare."_s;

// The day, month name and year of a date text, and the hours and minutes of a time text, as the
// screens write them into a card; all empty when the text is not a date or a time.
void datePieces(const QString& date, QString& giorno, QString& mese, QString& anno)
{
    // When parseDate fails, all three pieces are empty. Otherwise the day is padded to two digits
    // and the year to four, so day 5 gives "05" and year 987 gives "0987". The month comes from
    // Dates::monthName as a name, not as a number.
    const std::optional<QDate> d = Dates::parseDate(date);
    giorno = d ? QString::number(d->day()).rightJustified(2, u'0') : QString();
    mese = d ? Dates::monthName(d->month()) : QString();
    anno = d ? QString::number(d->year()).rightJustified(4, u'0') : QString();
}
void timePieces(const QString& time, QString& ore, QString& minuti)
{
    // The text is trimmed before it is parsed, so surrounding padding does not make an "hh:mm"
    // time invalid. The fixed day is there only because Dates::hour and Dates::minute take a
    // QDateTime, and it has no effect on the hours or minutes returned.
    const QTime t = QTime::fromString(Win1252::trimmed(time).toString(), u"hh:mm"_s);
    ore = t.isValid() ? Dates::hour(QDateTime(QDate(2000, 1, 1), t)) : QString();
    minuti = t.isValid() ? Dates::minute(QDateTime(QDate(2000, 1, 1), t)) : QString();
}

// The card with its withdrawal undone and, when the history holds one, the pass's previous cycle
// back in its withdrawal and return fields: the card as it was before the withdrawal.
PassRecord undoneWithCycle(const PassRecord& card, const std::optional<HistoryRecord>& cycle)
{
    // The withdrawal is undone first; without a history cycle, that card is the whole result. The
    // split day, month, year, hour and minute pieces are recomputed from the copied texts, so they
    // always agree with DataRit/OraRit and DataRic/OraRic. A text that does not parse leaves its
    // pieces empty.
    PassRecord r = PassValues::withdrawalUndone(card);
    if (!cycle)
        return r;
    r.PersonaRit = cycle->PersonaRit;
    r.DataRit = cycle->DataRit;
    r.OraRit = cycle->OraRit;
    datePieces(cycle->DataRit, r.GiornoRit, r.MeseRit, r.AnnoRit);
    timePieces(cycle->OraRit, r.OreRit, r.MinutiRit);
    r.PersonaRic = cycle->PersonaRic;
    r.DataRic = cycle->DataRic;
    r.OraRic = cycle->OraRic;
    datePieces(cycle->DataRic, r.GiornoRic, r.MeseRic, r.AnnoRic);
    timePieces(cycle->OraRic, r.OreRic, r.MinutiRic);
    return r;
}

// Used both as the status-line hint and as the button's accessible description.
const QString UndoHint =
    u"Annulla il ritiro del pass: torna disponibile senza registrare l'operazione nello storico."_s;

// Shown when a rewrite is refused because the file no longer holds the card as it was read.
const QString ChangedElsewhere = u"Attenzione: la scheda è stata modificata da un'altra postazione dopo essere stata "
                                 u"visualizzata.\n\r\n\rVisualizzare di nuovo la scheda e ripetere le modifiche."_s;
// Shown after rewriteShownCard has reloaded the current card and put the operator's typed changes
// back over it.
const QString ChangedElsewhereShown =
    u"Attenzione: la scheda è stata modificata da un'altra postazione dopo essere stata visualizzata.\n\r\n\r"
    u"Ora è mostrata com'è in archivio, con le modifiche digitate qui al loro posto: controllarla e premere Salva "
    u"per salvarle."_s;

// The work area's background: blue at the top shading to white at the foot.
class ShadedPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The whole gradient is drawn by Look::paintShade; this class only hooks it to painting.
    void paintEvent(QPaintEvent*) override { Look::paintShade(this, Look::Shade::CardFile); }
};

// A flat frame in one colour, optionally with a line along its bottom edge.
class BandPanel : public QWidget
{
public:
    // Passing an invalid colour, such as a default QColor, as bottomLine means no line is drawn.
    BandPanel(QColor fill, QColor bottomLine, QWidget* parent) : QWidget(parent), m_fill(fill), m_line(bottomLine) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_fill);
        if (m_line.isValid()) {
            p.setPen(QPen(m_line, 2));
            // Drawn on the last pixel row, so the line stays along the widget's bottom edge.
            p.drawLine(0, height() - 1, width(), height() - 1);
        }
    }

private:
    QColor m_fill, m_line;
};

// The rounded white sheet behind the card fields.
class CardSheet : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by the pen width, so the 1.5-wide antialiased edge is not clipped by the widget's
        // rect.
        const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(Look::color(Look::Role::CardSheetEdge), 1.5));
        p.setBrush(Look::color(Look::Role::CardSheetBack));
        p.drawRoundedRect(r, 10, 10);
    }
};

QString trimmedText(const QLineEdit* edit)
{
    // Win1252::trimmed returns something needing toString, so every caller gets an owned QString.
    return Win1252::trimmed(edit->text()).toString();
}

// The card fields of the attachment slots 1 to 3.
struct AttachmentField
{
    // Pointers to members let one table serve both reading and writing slot N, as
    // AttachmentFields[N-1].
    QString PassRecord::*file;
    QString PassRecord::*description;
};
constexpr AttachmentField AttachmentFields[] = {
    {&PassRecord::File01, &PassRecord::Desc01},
    {&PassRecord::File02, &PassRecord::Desc02},
    {&PassRecord::File03, &PassRecord::Desc03},
};

// A card as the file gives it back once written: texts trimmed, converted and cut.
PassRecord asStored(const PassRecord& card)
{
    // Round-trips the card through its encoded form. m_asRead then matches the file's copy, and
    // the next rewriteAtIfUnchanged compares against exactly what was written, not against longer
    // or untrimmed typed text.
    return PassRecord::decode(card.encode().constData());
}

} // namespace

// The snapshot is taken after buildWindow has filled the state field, so the initial screen counts
// as unchanged. Closing the window runs mayLeaveShownCard, and a false result keeps the window
// open.
TfrmSchedario_Chiavi::TfrmSchedario_Chiavi(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(u"frmSchedario_Chiavi"_s);
    Look::applyStyleSheet(this);
    setWindowTitle(u" Ingressario - Schedario Pass"_s);
    setAccessibleName(u"Schedario Pass"_s);
    buildWindow();
    setWindowState(Qt::WindowMaximized);
    keepShownAsLoaded();
    Navigation::returnToLauncherOnClose(this, m_ctx, [this] { return mayLeaveShownCard(); });
}

TfrmSchedario_Chiavi::~TfrmSchedario_Chiavi() = default;

void TfrmSchedario_Chiavi::buildWindow()
{
    auto* outer = new QVBoxLayout(ScreenKit::fitToScreen(this));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The panels only lay the card out: screen readers meet the controls they hold, not them.
    auto* panContainer = ScreenKit::named(new ShadedPanel(this), u"panContainer"_s);
    ScreenKit::hideFromScreenReaders(panContainer);
    outer->addWidget(panContainer);
    auto* column = new QVBoxLayout(panContainer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // ---- Toolbar band ------------------------------------------------------------------------
    auto* panToolbar = ScreenKit::named(
        new BandPanel(Look::color(Look::Role::Toolbar), Look::color(Look::Role::PanelEdge), panContainer),
        u"panToolbar"_s);
    ScreenKit::hideFromScreenReaders(panToolbar);
    auto* bar = new QHBoxLayout(panToolbar);
    bar->setContentsMargins(14, 8, 14, 10);
    bar->setSpacing(6);

    // Toolbar buttons never take focus, so a click leaves the cursor in the field being edited.
    // Buttons appear in the toolbar in the order of these calls.
    auto picture = [&](PictureButton*& button, const QString& name, const QString& accessible, const QString& file,
                       void (TfrmSchedario_Chiavi::*handler)()) {
        button = ScreenKit::named(new PictureButton(file, panToolbar), name, accessible);
        button->setTakesFocus(false);
        connect(button, &QAbstractButton::clicked, this, handler);
        bar->addWidget(button);
    };
    auto separator = [&] {
        bar->addSpacing(6);
        auto* line = new QFrame(panToolbar);
        line->setFixedSize(2, 38);
        Look::setKind(line, Look::Kind::ToolbarSeparator);
        bar->addWidget(line);
        bar->addSpacing(6);
    };

    picture(cmdNuovo, u"cmdNuovo"_s, u"Nuova scheda"_s, u"sch_nuovo"_s, &TfrmSchedario_Chiavi::cmdNuovoClick);
    picture(cmdDuplica, u"cmdDuplica"_s, u"Duplica scheda"_s, u"sch_duplica"_s, &TfrmSchedario_Chiavi::cmdDuplicaClick);
    picture(cmdSalva, u"cmdSalva"_s, u"Salva scheda"_s, u"sch_salva"_s, &TfrmSchedario_Chiavi::cmdSalvaClick);
    picture(cmdTrova, u"cmdTrova"_s, u"Trova scheda"_s, u"sch_trova"_s, &TfrmSchedario_Chiavi::cmdTrovaClick);
    separator();
    picture(cmdFile, u"cmdFile"_s, u"Allega file"_s, u"sch_allega"_s, &TfrmSchedario_Chiavi::cmdFileClick);
    picture(cmdStampa, u"cmdStampa"_s, u"Stampa"_s, u"sch_stampa"_s, &TfrmSchedario_Chiavi::cmdStampaClick);
    separator();
    picture(cmdPrimo, u"cmdPrimo"_s, u"Prima scheda"_s, u"sch_primo"_s, &TfrmSchedario_Chiavi::cmdPrimoClick);
    picture(cmdIndietro, u"cmdIndietro"_s, u"Scheda precedente"_s, u"sch_indietro"_s,
            &TfrmSchedario_Chiavi::cmdIndietroClick);

    // Shows the card's position in the file; setPosition leaves it empty for a card not yet in the
    // file.
    lblPosizione = ScreenKit::named(new QLabel(panToolbar), u"lblPosizione"_s);
    ScreenKit::speakChangingText(lblPosizione, u"Posizione della scheda"_s);
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setMinimumWidth(78);
    lblPosizione->setFixedHeight(34);
    lblPosizione->setFont(Look::font(Look::FontRole::Position));
    bar->addWidget(lblPosizione);

    picture(cmdAvanti, u"cmdAvanti"_s, u"Scheda successiva"_s, u"sch_avanti"_s, &TfrmSchedario_Chiavi::cmdAvantiClick);
    picture(cmdUltimo, u"cmdUltimo"_s, u"Ultima scheda"_s, u"sch_ultimo"_s, &TfrmSchedario_Chiavi::cmdUltimoClick);
    separator();
    picture(cmdEsporta, u"cmdEsporta"_s, u"Esporta in Excel"_s, u"sch_esporta"_s,
            &TfrmSchedario_Chiavi::cmdEsportaClick);
    picture(cmdSmarrite, u"cmdSmarrite"_s, u"Pass smarriti"_s, u"sch_smarrite"_s,
            &TfrmSchedario_Chiavi::cmdSmarriteClick);
    picture(cmdAnnullaRitiro, u"cmdAnnullaRitiro"_s, u"Annulla ritiro"_s, u"sch_annulla_ritiro"_s,
            &TfrmSchedario_Chiavi::cmdAnnullaRitiroClick);
    // Hidden until offerUndo finds a lent card that is already in the file.
    cmdAnnullaRitiro->hide();
    bar->addStretch(1);
    picture(cmdGuida, u"cmdGuida"_s, u"Guida"_s, u"sch_guida"_s, &TfrmSchedario_Chiavi::cmdGuidaClick);
    picture(cmdEsci, u"cmdEsci"_s, u"Esci"_s, u"sch_esci"_s, &TfrmSchedario_Chiavi::cmdEsciClick);
    column->addWidget(panToolbar);

    // ---- Card fields ---------------------------------------------------------------------------
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(28, 18, 28, 14);
    middle->setSpacing(24);
    column->addLayout(middle, 1);

    auto* shpScheda = ScreenKit::named(new CardSheet(panContainer), u"shpScheda"_s);
    ScreenKit::hideFromScreenReaders(shpScheda);
    middle->addWidget(shpScheda, 1);
    auto* grid = new QGridLayout(shpScheda);
    grid->setContentsMargins(24, 20, 24, 18);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(13);
    grid->setColumnStretch(1, 1);

    const QFont fieldFont = Look::font(Look::FontRole::Field);
    const QFont captionFont = Look::font(Look::FontRole::CardCaption);
    QList<QWidget*> captions;

    // Each field takes no more characters than its card field holds.
    auto edit = [&](QLineEdit*& field, const QString& name, const QString& caption, QString PassRecord::*cardField) {
        // The accessible name drops the caption's trailing colon, so "Tipo pass:" gives "Tipo
        // pass".
        field = ScreenKit::named(new QLineEdit(shpScheda), name, caption.chopped(1));
        field->setFont(fieldFont);
        field->setMaxLength(PassRecord::place(cardField).capacity);
        field->setMinimumHeight(35);
        return field;
    };
    auto row = [&](QLineEdit*& field, const QString& name, const QString& caption, const QString& captionName,
                   QString PassRecord::*cardField) {
        // rowCount before adding is the index of a new row, so each call appends one row below the
        // last.
        const int r = grid->rowCount();
        auto* label = ScreenKit::named(new QLabel(caption, shpScheda), captionName, caption);
        label->setFont(captionFont);
        Look::setKind(label, Look::Kind::CardCaption);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        captions << label;
        grid->addWidget(label, r, 0);
        grid->addWidget(edit(field, name, caption, cardField), r, 1);
        label->setBuddy(field);
    };
    row(txtCodice, u"txtCodice"_s, u"Numero identificativo:"_s, u"titCodice"_s, &PassRecord::Codice);
    row(txtTipo, u"txtTipo"_s, u"Tipo pass:"_s, u"titTipo"_s, &PassRecord::Tipo);
    row(txtUtilizzo, u"txtUtilizzo"_s, u"Utilizzo:"_s, u"titUtilizzo"_s, &PassRecord::Utilizzo);
    row(txtStato, u"txtStato"_s, u"Stato attuale:"_s, u"titStato"_s, &PassRecord::Stato);
    row(txtDuplicati, u"txtDuplicati"_s, u"Duplicati:"_s, u"titDuplicati"_s, &PassRecord::Duplicati);
    row(txtLuogo, u"txtLuogo"_s, u"Luogo conservazione:"_s, u"titLuogo"_s, &PassRecord::Luogo);
    row(txtResponsabile, u"txtResponsabile"_s, u"Responsabile:"_s, u"titResponsabile"_s, &PassRecord::Responsabile);
    row(txtRecapiti, u"txtRecapiti"_s, u"Recapiti:"_s, u"titRecapiti"_s, &PassRecord::Recapiti);
    row(txtPersone, u"txtPersone"_s, u"Persone autorizzate al ritiro:"_s, u"titPersone"_s, &PassRecord::Persone);
    // The state is never typed; only clearForNewCard, duplication, loading and undoing a
    // withdrawal set it.
    txtStato->setReadOnly(true);
    txtStato->setText(PassValues::Disponibile);

    // The notes: a wider field below the others, its caption above-left beside a notepad.
    grid->addItem(new QSpacerItem(0, 8), grid->rowCount(), 0);
    auto* notesCaption = new QHBoxLayout;
    notesCaption->setSpacing(8);
    auto* imgNote = ScreenKit::named(new QLabel(shpScheda), u"imgNote"_s, u"Blocco note"_s);
    imgNote->setPixmap(QIcon(u":/pictures/sch_note.svg"_s).pixmap(QSize(28, 28)));
    ScreenKit::hideFromScreenReaders(imgNote); // decoration beside its caption
    auto* titNote = ScreenKit::named(new QLabel(u"Note:"_s, shpScheda), u"titNote"_s, u"Note:"_s);
    titNote->setFont(captionFont);
    Look::setKind(titNote, Look::Kind::CardCaption);
    notesCaption->addWidget(imgNote);
    notesCaption->addWidget(titNote);
    notesCaption->addStretch(1);
    grid->addLayout(notesCaption, grid->rowCount(), 0, 1, 2);
    grid->addWidget(edit(txtNote, u"txtNote"_s, u"Note:"_s, &PassRecord::Note), grid->rowCount(), 0, 1, 2);
    titNote->setBuddy(txtNote);

    auto* lostRow = new QHBoxLayout;
    lostRow->setSpacing(8);
    auto* imgSmarrita = ScreenKit::named(new QLabel(shpScheda), u"imgSmarrita"_s, u"Attenzione"_s);
    imgSmarrita->setPixmap(QIcon(u":/pictures/sch_smarrite.svg"_s).pixmap(QSize(26, 26)));
    chkSmarrita = ScreenKit::named(new QCheckBox(u"Pass smarrito"_s, shpScheda), u"chkSmarrita"_s, u"Pass smarrito"_s);
    chkSmarrita->setFont(Look::font(Look::FontRole::GroupTitle));
    lostRow->addWidget(imgSmarrita);
    lostRow->addWidget(chkSmarrita);
    lostRow->addStretch(1);
    grid->addItem(new QSpacerItem(0, 4), grid->rowCount(), 0);
    grid->addLayout(lostRow, grid->rowCount(), 0, 1, 2);
    // The stretch row after the last row takes any spare height, so the fields stay packed at the
    // top.
    grid->setRowStretch(grid->rowCount(), 1);

    // Two keys beside the card: decoration only.
    auto* keys = new QVBoxLayout;
    keys->setSpacing(18);
    keys->addStretch(1);
    for (const auto& [name, file] :
         {std::pair{u"imgChiave1"_s, u"sch_chiave1"_s}, {u"imgChiave2"_s, u"sch_chiave2"_s}}) {
        auto* key = ScreenKit::named(new QLabel(panContainer), name, u"Chiave"_s);
        key->setPixmap(QIcon(u":/pictures/"_s + file + u".svg"_s).pixmap(QSize(150, 150)));
        key->setAlignment(Qt::AlignCenter);
        ScreenKit::hideFromScreenReaders(key);
        keys->addWidget(key);
        // The decorative keys join the captions in the list passed to addClearingAreas below.
        captions << key;
    }
    keys->addStretch(1);
    middle->addLayout(keys);

    // ---- Status line ---------------------------------------------------------------------------
    auto* panStrip = ScreenKit::named(new QWidget(this), u"panStrip"_s);
    panStrip->setFixedHeight(34);
    ScreenKit::hideFromScreenReaders(panStrip); // the status line in it is read for itself
    outer->addWidget(panStrip);
    m_status = new ScreenKit::StatusLine(this, panStrip, u"Pronto per archiviare una nuova scheda..."_s,
                                         Look::color(Look::Role::CardStatusStrip));
    m_status->addHints({
        {cmdNuovo, u"Prepara la schermata per la registrazione di una nuova scheda."_s},
        {cmdDuplica, u"Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."_s},
        {cmdSalva, u"Salva la scheda corrente in archivio."_s},
        {cmdTrova, u"Trova una scheda in archivio."_s},
        {cmdFile, u"Allega file alla scheda corrente."_s},
        {cmdStampa, u"Stampa la scheda corrente."_s},
        {cmdPrimo, u"Visualizza la prima scheda in archivio."_s},
        {cmdIndietro, u"Visualizza la scheda precedente in archivio."_s},
        {cmdAvanti, u"Visualizza la scheda successiva in archivio."_s},
        {cmdUltimo, u"Visualizza l'ultima scheda in archivio."_s},
        {cmdEsporta, u"Esporta le schede in archivio in un file di Microsoft Excel."_s},
        {cmdSmarrite, u"Visualizza l'elenco dei pass smarriti."_s},
        {cmdAnnullaRitiro, UndoHint},
        {cmdGuida, u"Visualizza la guida in linea."_s},
        {cmdEsci, u"Esci da questa schermata."_s},
        {chkSmarrita, u"Spunta questa casella per indicare che il pass è stato smarrito."_s},
    });
    // Every toolbar command also answers a key, shown in its tooltip beside its hint.
    ScreenKit::addCommandKeys(m_status, {
                                            {cmdNuovo, QKeySequence(Qt::CTRL | Qt::Key_N)},
                                            {cmdDuplica, QKeySequence(Qt::CTRL | Qt::Key_D)},
                                            {cmdSalva, QKeySequence(Qt::CTRL | Qt::Key_S)},
                                            {cmdTrova, QKeySequence(Qt::CTRL | Qt::Key_F)},
                                            {cmdFile, QKeySequence(Qt::CTRL | Qt::Key_L)},
                                            {cmdStampa, QKeySequence(Qt::CTRL | Qt::Key_P)},
                                            {cmdPrimo, QKeySequence(Qt::CTRL | Qt::Key_Home)},
                                            {cmdIndietro, QKeySequence(Qt::Key_PageUp)},
                                            {cmdAvanti, QKeySequence(Qt::Key_PageDown)},
                                            {cmdUltimo, QKeySequence(Qt::CTRL | Qt::Key_End)},
                                            {cmdEsporta, QKeySequence(Qt::CTRL | Qt::Key_E)},
                                            {cmdSmarrite, QKeySequence(Qt::CTRL | Qt::Key_M)},
                                            {cmdGuida, QKeySequence(Qt::Key_F1)},
                                            {cmdEsci, QKeySequence(Qt::Key_Escape)},
                                        });
    // The undo has a key of its own, shown in its tooltip; it acts only while the command is offered.
    const QKeySequence undoKey(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    // The key is written in the platform's native form, so the tooltip matches what the user
    // presses.
    cmdAnnullaRitiro->setToolTip(u"Annulla ritiro ("_s + undoKey.toString(QKeySequence::NativeText) + u')');
    cmdAnnullaRitiro->setAccessibleDescription(UndoHint);
    auto* undoShortcut = new QShortcut(undoKey, this);
    // The shortcut works whenever focus is anywhere inside this window, not only on the button.
    undoShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undoShortcut, &QShortcut::activated, this, [this] {
        // The hidden button gates the shortcut, so the key does nothing on a card offerUndo
        // rejected.
        if (cmdAnnullaRitiro->isVisible())
            cmdAnnullaRitiroClick();
    });

    QList<QWidget*> clearing{this, panContainer, panToolbar, shpScheda, panStrip};
    clearing << captions;
    m_status->addClearingAreas(clearing);

    // ---- Focus behaviour -----------------------------------------------------------------------
    using enum Look::Role;
    // The state field uses the same role at rest and focused, so focusing it does not make it look
    // editable.
    new ScreenKit::FieldColours(this, {
                                          {txtCodice, FieldAtRest, FieldFocused},
                                          {txtTipo, FieldAtRest, FieldFocused},
                                          {txtUtilizzo, FieldAtRest, FieldFocused},
                                          {txtStato, CardStateField, CardStateField},
                                          {txtDuplicati, FieldAtRest, FieldFocused},
                                          {txtLuogo, FieldAtRest, FieldFocused},
                                          {txtResponsabile, FieldAtRest, FieldFocused},
                                          {txtRecapiti, FieldAtRest, FieldFocused},
                                          {txtPersone, FieldAtRest, FieldFocused},
                                          {txtNote, FieldAtRest, FieldFocused},
                                      });
    (new ScreenKit::EnterChain(this))
        ->cycle({txtCodice, txtTipo, txtUtilizzo, txtDuplicati, txtLuogo, txtResponsabile, txtRecapiti, txtPersone,
                 txtNote})
        .link(txtStato, txtDuplicati);

    // Unlike the Enter chain, Tab also stops on the state field and on the lost-pass checkbox.
    const QList<QWidget*> tabOrder{txtCodice,       txtTipo,     txtUtilizzo, txtStato, txtDuplicati, txtLuogo,
                                   txtResponsabile, txtRecapiti, txtPersone,  txtNote,  chkSmarrita};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    using P = PassRecord;
    // This table drives show, read, texts and putBackChanges. A widget missing from it is neither
    // filled, saved nor counted as a change on screen. The checkbox is stored as PassValues::Si
    // when checked and PassValues::No when clear.
    m_fields = {
        {&P::Codice, txtCodice},
        {&P::Tipo, txtTipo},
        {&P::Utilizzo, txtUtilizzo},
        {&P::Stato, txtStato},
        {&P::Duplicati, txtDuplicati},
        {&P::Luogo, txtLuogo},
        {&P::Responsabile, txtResponsabile},
        {&P::Recapiti, txtRecapiti},
        {&P::Persone, txtPersone},
        {&P::Note, txtNote},
        {&P::Smarrita, chkSmarrita, PassValues::Si, PassValues::No},
    };
}

// ---- Showing and reading the card ----------------------------------------------------------------

void TfrmSchedario_Chiavi::showEvent(QShowEvent* event)
{
    // The base handler runs first. A spontaneous show comes from the window system, for example a
    // restore from minimized, and must keep the card in progress.
    QWidget::showEvent(event);
    // Each opening from the launcher starts a new card; a window restored by the desktop does not.
    if (event->spontaneous())
        return;
    clearForNewCard();
    ScreenKit::moveFocus(txtCodice);
}

void TfrmSchedario_Chiavi::clearForNewCard()
{
    // Every field empty but the state, the lost flag cleared, nothing of a card kept.
    PassRecord blank;
    // The blank card carries the values a new pass starts with, and these are what the fields
    // show.
    blank.Stato = PassValues::Disponibile;
    blank.Smarrita = PassValues::No;
    m_fields.show(blank);
    // Position 0 together with empty m_card and m_asRead marks a card not in the file: saving
    // appends it, and no withdrawal can be undone.
    m_card = PassRecord{};
    m_asRead = PassRecord{};
    setPosition(0);
    offerUndo();
    // The snapshot comes last, after the fields are filled, so the blank card counts as unchanged.
    keepShownAsLoaded();
}

void TfrmSchedario_Chiavi::showCard(qint64 position, const PassRecord& card)
{
    // Fields are shown trimmed, while m_card and m_asRead keep the card exactly as the file gave
    // it, which the unchanged-check on rewrite relies on.
    m_fields.show(card, [](const QString& field) { return Win1252::trimmed(field).toString(); });
    m_card = card;
    m_asRead = card;
    setPosition(position);
    offerUndo();
    keepShownAsLoaded();
}

void TfrmSchedario_Chiavi::keepShownAsLoaded()
{
    // Fields missing from m_fields, such as the attachments, are not part of this snapshot.
    m_shownAsLoaded = m_fields.texts();
}

bool TfrmSchedario_Chiavi::changedOnScreen() const
{
    return m_fields.texts() != m_shownAsLoaded;
}

bool TfrmSchedario_Chiavi::mayLeaveShownCard()
{
    // Yes returns the save's result, so a refused or failed save (missing field, change elsewhere,
    // unreachable file) keeps the operator on the card. No discards the changes, and Cancel stays.
    if (!changedOnScreen())
        return true;
    switch (m_ctx.messages->questionWithCancel(this, UnsavedChanges)) {
    case Messages::Answer::Yes:
        return saveShownCard();
    case Messages::Answer::No:
        return true;
    case Messages::Answer::Cancel:
        break;
    }
    return false;
}

void TfrmSchedario_Chiavi::takeChosenCard(qint64 position, const PassRecord& card)
{
    if (mayLeaveShownCard())
        showCard(position, card);
}

void TfrmSchedario_Chiavi::offerUndo()
{
    // The test uses m_asRead, the state as the file held it, not the state field on screen.
    cmdAnnullaRitiro->setVisible(position() > 0 && PassValues::isLent(m_asRead));
}

PassRecord TfrmSchedario_Chiavi::cardFromFields() const
{
    // The copy starts from m_card, so the number, operations and attachments not shown on screen
    // carry over into the saved card.
    PassRecord card = m_card;
    m_fields.read(card);
    return card;
}

void TfrmSchedario_Chiavi::setPosition(qint64 position)
{
    // A negative position is clamped to 0, and position 0 shows an empty label.
    m_position = qMax<qint64>(position, 0);
    lblPosizione->setText(m_position > 0 ? QString::number(m_position) : QString());
}

QString TfrmSchedario_Chiavi::attachmentFile(int slot) const
{
    // Only slots 1 to 3 exist; any other slot reads as empty.
    if (slot < 1 || slot > int(std::size(AttachmentFields)))
        return QString();
    return Win1252::trimmed(m_card.*AttachmentFields[slot - 1].file).toString();
}

QString TfrmSchedario_Chiavi::attachmentDescription(int slot) const
{
    if (slot < 1 || slot > int(std::size(AttachmentFields)))
        return QString();
    return Win1252::trimmed(m_card.*AttachmentFields[slot - 1].description).toString();
}

// ---- Messages ------------------------------------------------------------------------------------

void TfrmSchedario_Chiavi::information(const QString& text)
{
    m_ctx.messages->notice(this, NoticeKind::Information, text);
}

void TfrmSchedario_Chiavi::warning(const QString& text)
{
    m_ctx.messages->notice(this, NoticeKind::Warning, text);
}

void TfrmSchedario_Chiavi::accessError()
{
    m_ctx.messages->notice(this, NoticeKind::Error, ArchiveMessages::cardFileAccess(m_ctx));
}

// ---- Navigation ----------------------------------------------------------------------------------

bool TfrmSchedario_Chiavi::showCardAt(const std::function<qint64(qint64 count)>& choosePosition)
{
    // The card is read inside the action and shown only once the file is closed, so that a failure
    // leaves every field as it was.
    qint64 count = 0;
    qint64 chosen = 0;
    std::optional<PassRecord> card;
    // choosePosition sees the card count and returns the position to load; a value below 1 means
    // load nothing. A negative count or a failed read makes the whole action fail.
    const bool ok = withCardFile(m_ctx.programFolder, [&](CardFile& file) {
        count = file.count();
        if (count < 0)
            return false;
        chosen = choosePosition(count);
        if (chosen < 1)
            return true;
        card = file.readAt(chosen);
        return card.has_value();
    });
    if (!ok) {
        accessError();
        return false;
    }
    // A successful action with no card (an empty file, or a choice below 1) leaves the screen
    // untouched and returns true, so callers can tell the operator.
    if (!card)
        return true;
    // Changes on screen are asked about only when another card is really coming. A save in
    // between may have changed the file (the card shown, its position), so it is read again.
    if (changedOnScreen()) {
        if (!mayLeaveShownCard())
            return true;
        // If the operator saved, the snapshot is now fresh and the file may have changed, so the
        // card is chosen and read again; the repeat asks nothing. If the operator answered No, the
        // fields are still changed and the card read above is shown.
        if (!changedOnScreen())
            return showCardAt(choosePosition);
    }
    showCard(chosen, *card);
    return true;
}

void TfrmSchedario_Chiavi::cmdPrimoClick()
{
    bool empty = false;
    // An empty file returns 0 and raises the flag, and the notice is given only if the file was
    // reached. Otherwise the first card loads.
    if (showCardAt([&](qint64 count) {
            empty = count == 0;
            return empty ? 0 : 1;
        }) &&
        empty)
        information(EmptyFile);
}

void TfrmSchedario_Chiavi::cmdUltimoClick()
{
    bool empty = false;
    // The count is itself the last position, and 0 for an empty file.
    if (showCardAt([&](qint64 count) {
            empty = count == 0;
            return count;
        }) &&
        empty)
        information(EmptyFile);
}

void TfrmSchedario_Chiavi::cmdAvantiClick()
{
    const qint64 p = position();
    bool empty = false;
    if (!showCardAt([&](qint64 count) -> qint64 {
            empty = count == 0;
            if (empty)
                return 0;
            // A new card (p = 0) moves to card 1. With 5 cards, p = 3 gives 4, and p = 5 gives 0.
            return p < count ? p + 1 : 0; // on the last card: nothing happens
        }))
        return;
    // In an empty file the position is reset as well, so the label clears even though the fields
    // stay.
    if (empty) {
        setPosition(0);
        information(EmptyFile);
    }
}

void TfrmSchedario_Chiavi::cmdIndietroClick()
{
    const qint64 p = position();
    bool empty = false;
    if (showCardAt([&](qint64 count) -> qint64 {
            // Returning before the count is read leaves empty false, so no notice is given.
            // Otherwise a new card moves to card 1, and p = 4 gives 3.
            if (p == 1)
                return 0; // on the first card: nothing happens, whatever the file holds
            empty = count == 0;
            if (empty)
                return 0;
            return p == 0 ? 1 : p - 1;
        }) &&
        empty)
        information(EmptyFile);
}

// ---- New, save, duplicate ------------------------------------------------------------------------

void TfrmSchedario_Chiavi::cmdNuovoClick()
{
    // Nothing is cleared if the operator cancels or the save fails.
    if (!mayLeaveShownCard())
        return;
    clearForNewCard();
    ScreenKit::moveFocus(txtCodice);
}

void TfrmSchedario_Chiavi::cmdSalvaClick()
{
    saveShownCard();
}

bool TfrmSchedario_Chiavi::rewriteShownCard(const PassRecord& card, OnChangedElsewhere how)
{
    std::optional<bool> written;
    std::optional<PassRecord> current;
    // rewriteAtIfUnchanged gives no value on failure, true once written, and false when the file's
    // card differs from m_asRead. Only in the ShowCurrent case is the current card read, inside
    // the same file session.
    const bool ok = withCardFile(m_ctx.programFolder, m_ctx.lockWait, [&](CardFile& file) {
        written = file.rewriteAtIfUnchanged(position(), m_asRead, card);
        if (!written)
            return false;
        if (*written || how == OnChangedElsewhere::Refuse)
            return true;
        current = file.readAt(position());
        return current.has_value();
    });
    if (!ok) {
        accessError();
        return false;
    }
    if (!*written && how == OnChangedElsewhere::ShowCurrent) {
        // Nothing typed is lost: the fields changed here since the card was shown go back over
        // the card as it is now, and stay changes on screen until the operator saves them.
        const QStringList typed = m_fields.texts();
        const QStringList shownBefore = m_shownAsLoaded;
        showCard(position(), *current);
        // The fresh snapshot is of the file's card, so the typed texts put back differ from it and
        // count as changes.
        m_fields.putBackChanges(typed, shownBefore);
        warning(ChangedElsewhereShown);
        return false;
    }
    if (!*written) {
        warning(ChangedElsewhere);
        return false;
    }
    // After a successful write, m_asRead becomes the written card in stored form, so the next save
    // compares against it. m_card is left as it was.
    m_asRead = asStored(card);
    return true;
}

bool TfrmSchedario_Chiavi::saveShownCard()
{
    // Checked in order: the first field that is empty once trimmed gets the warning and the focus,
    // and nothing is written.
    const std::pair<QLineEdit*, QString> required[] = {
        {txtCodice, u"Attenzione: per salvare la scheda è necessario indicare il numero identificativo del pass."_s},
        {txtTipo, u"Attenzione: per salvare la scheda è necessario indicare il tipo di pass."_s},
        {txtUtilizzo, u"Attenzione: per salvare la scheda è necessario indicare l'utilizzo del pass."_s},
        {txtLuogo, u"Attenzione: per salvare la scheda è necessario indicare il luogo di conservazione del pass."_s},
        {txtPersone,
         u"Attenzione: per salvare la scheda è necessario indicare chi è autorizzato al ritiro del pass."_s},
    };
    for (const auto& [field, message] : required) {
        if (trimmedText(field).isEmpty()) {
            warning(message);
            ScreenKit::moveFocus(field);
            return false;
        }
    }

    const PassRecord card = cardFromFields();
    const qint64 p = position();

    if (p > 0) {
        // The window writes back the whole card: its state, operations, lost flag, notes and
        // attachments as they were read. Another workstation may have changed any of them since
        // then, and writing them back would silently undo that, so the card is rewritten only
        // while the file still holds it as it was read.
        if (!rewriteShownCard(card, OnChangedElsewhere::ShowCurrent))
            return false;
        // Runs after the rewrite, because m_asRead now holds the saved state, which may no longer
        // be lent.
        offerUndo();
        keepShownAsLoaded();
        information(Saved);
        return true;
    }

    std::optional<qint64> appended;
    // append returns the new card's position, which becomes both its number and the window's
    // position.
    const bool ok = withCardFile(m_ctx.programFolder, m_ctx.lockWait, [&](CardFile& file) {
        appended = file.append(card);
        return appended.has_value();
    });
    if (!ok) {
        accessError();
        return false;
    }
    m_card.Scheda = PassValues::cardNumber(*appended);
    PassRecord numbered = card;
    // m_asRead is given the same number as m_card, so the next rewrite compares against a card
    // that carries it.
    numbered.Scheda = m_card.Scheda;
    m_asRead = asStored(numbered);
    setPosition(*appended);
    offerUndo();
    keepShownAsLoaded();
    information(Inserted);
    return true;
}

void TfrmSchedario_Chiavi::cmdDuplicaClick()
{
    // Position 0 means the shown card is not in the file, so there is nothing to duplicate.
    if (position() == 0) {
        warning(DuplicateFirst);
        return;
    }
    // The descriptive fields stay; what belongs to the card in the file (its number, state,
    // operations, attachments, lost flag and position) starts afresh.
    chkSmarrita->setChecked(false);
    txtStato->setText(PassValues::Disponibile);
    m_card = PassRecord{};
    setPosition(0);

    // The action does nothing; opening the file only checks that it can be reached, and the result
    // is a notice either way.
    if (!withCardFile(m_ctx.programFolder, [](CardFile&) { return true; })) {
        accessError();
        return;
    }
    ScreenKit::moveFocus(txtCodice);
    information(Duplicated);
}

// ---- Companions and closing ----------------------------------------------------------------------

void TfrmSchedario_Chiavi::cmdTrovaClick()
{
    // The search loads the card chosen there, read again at its position.
    Navigation::runModal<TfrmTrovaSchedario_Chiavi>(this, m_ctx, [this](TfrmTrovaSchedario_Chiavi& frm) {
        // The tag is the same one the attachment window gets below.
        frm.setCallerTag(u"schedario_chiavi"_s);
        // takeChosenCard asks about unsaved changes before the chosen card replaces the shown one.
        connect(&frm, &TfrmTrovaSchedario_Chiavi::cardChosen, this, &TfrmSchedario_Chiavi::takeChosenCard);
    });
}

void TfrmSchedario_Chiavi::cmdFileClick()
{
    // The attachment window gets the three slots, trimmed, and hands them back on "Applica e
    // chiudi"; they reach the card file with the next save.
    Navigation::runModal<TfrmAllegaCartella>(this, m_ctx, [this](TfrmAllegaCartella& frm) {
        frm.setCallerTag(u"schedario_chiavi"_s);
        // attachmentFile and attachmentDescription give empty texts for any slot beyond the three
        // the card holds.
        for (int slot = 1; slot <= TfrmAllegaCartella::Slots; ++slot) {
            frm.setFileName(slot, attachmentFile(slot));
            frm.setDescription(slot, attachmentDescription(slot));
        }
        connect(&frm, &TfrmAllegaCartella::attachmentsApplied, this,
                [this](const QList<TfrmAllegaCartella::Attachment>& attachments) {
                    // Only as many slots as both lists hold are copied. The slots are not in
                    // m_fields, so applying them does not count as a change on screen.
                    for (qsizetype i = 0; i < attachments.size() && i < qsizetype(std::size(AttachmentFields)); ++i) {
                        m_card.*AttachmentFields[i].file = attachments[i].fileName;
                        m_card.*AttachmentFields[i].description = attachments[i].description;
                    }
                });
    });
}

QMap<QString, QString> TfrmSchedario_Chiavi::shownValues() const
{
    QMap<QString, QString> values;
    // Values are keyed by widget object name. A box with no QLineEdit of that name, such as the
    // lost-pass checkbox, is left out.
    for (const QString& box : FormDesigns::cardValueBoxes())
        if (const auto* field = findChild<const QLineEdit*>(box))
            values.insert(box, field->text());
    return values;
}

void TfrmSchedario_Chiavi::cmdStampaClick()
{
    // The print window gets the visible fields as they are, saved or not.
    Navigation::runModal<TfrmStampaScheda_Chiave>(
        this, m_ctx, [this](TfrmStampaScheda_Chiave& frm) { frm.setValues(shownValues()); });
}

void TfrmSchedario_Chiavi::cmdEsportaClick()
{
    // The export runs modally and receives nothing from the card shown.
    Navigation::runModal<TfrmExpChiavi>(this, m_ctx);
}

void TfrmSchedario_Chiavi::cmdSmarriteClick()
{
    // The lost list loads the card chosen there, read again at its position.
    Navigation::runModal<TfrmRiepSmarrite>(this, m_ctx, [this](TfrmRiepSmarrite& frm) {
        connect(&frm, &TfrmRiepSmarrite::cardChosen, this, &TfrmSchedario_Chiavi::takeChosenCard);
    });
}

void TfrmSchedario_Chiavi::cmdAnnullaRitiroClick()
{
    // Repeats offerUndo's test, so the handler does nothing on a card where the command is not
    // offered.
    if (position() < 1 || !PassValues::isLent(m_asRead))
        return;
    // The question defaults to No, so a stray Enter keeps the withdrawal.
    if (!m_ctx.messages->question(this, undoQuestion(Win1252::trimmed(m_asRead.Codice).toString()),
                                  Messages::Preselected::No))
        return;

    // The pass's previous cycle, if it had one, is its last cycle in the history (read only: a
    // missing history is not made).
    std::optional<HistoryRecord> previous;
    // With no history file, previous stays empty and only the withdrawal is undone. If the file
    // exists but cannot be opened or searched, nothing changes.
    if (QFile::exists(m_ctx.file(QString::fromLatin1(HistoryFile::FileName)))) {
        HistoryFile history(m_ctx.programFolder);
        if (!history.open() || !history.lastOf(m_asRead.Codice, previous)) {
            m_ctx.messages->notice(this, NoticeKind::Warning, HistoryUnreadable);
            return;
        }
    }

    // The card as it was shown, with its withdrawal undone, and only while the file still holds it
    // so: another workstation may have taken the pass back or changed the card since.
    const PassRecord undone = undoneWithCycle(m_asRead, previous);
    // Taken before the rewrite, which replaces m_asRead but not the fields.
    const bool typed = changedOnScreen();
    // On a refusal or an access error, rewriteShownCard has already warned, and m_card and the
    // screen stay as they were.
    if (!rewriteShownCard(undone))
        return;
    // What was typed into the other fields stays on screen, for the operator to save or leave.
    m_card = undoneWithCycle(m_card, previous);
    txtStato->setText(PassValues::Disponibile);
    offerUndo();
    // With nothing typed, the new state becomes the loaded baseline. With typed changes, the old
    // snapshot is kept, so those changes still prompt a save.
    if (!typed)
        keepShownAsLoaded();
}

void TfrmSchedario_Chiavi::cmdGuidaClick()
{
    // Opens the guide's page for this window.
    TfrmGuida::openPage(this, m_ctx, GuideTopic::CardFile);
}

void TfrmSchedario_Chiavi::cmdEsciClick()
{
    // close runs the check registered in the constructor, which may ask about unsaved changes and
    // keep the window open.
    close();
}
