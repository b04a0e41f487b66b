/*
 * Shows the summary of one withdrawal-and-return cycle of a pass and appends it to the history
 * file on OK. showCycle fills the eleven boxes from a HistoryRecord through the BoxFields table,
 * and cycle() reads them back, trimmed, in the same order. The window refuses every close until OK
 * has appended the cycle, or until the operator has confirmed closing without it. That
 * confirmation also emits closedWithoutHistory. m_leaving is the flag that lets closeEvent accept.
 */
#include "operations/Riepilogo_Operazione.h"

#include "archives/HistoryFile.h"
#include "operations/OperationKit.h"
#include "shell/ArchiveMessages.h"
#include "shell/CommonParts.h"
#include "shell/Look.h"
#include "shell/ScreenKit.h"
#include "shell/SvgPicture.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The field of the cycle that each box shows, in the order of the boxes.
constexpr QString HistoryRecord::*BoxFields[] = {
    &HistoryRecord::Codice,     &HistoryRecord::Tipo,       &HistoryRecord::Utilizzo, &HistoryRecord::Luogo,
    &HistoryRecord::Persone,    &HistoryRecord::PersonaRit, &HistoryRecord::DataRit,  &HistoryRecord::OraRit,
    &HistoryRecord::PersonaRic, &HistoryRecord::DataRic,    &HistoryRecord::OraRic,
};

// btnOKClick joins these texts into one warning: this opening, then either LockReason or the
// general write-access reason, then TryAgain.
const QString HistoryNotWritten = u"Attenzione: la riconsegna è registrata nella scheda del pass, ma il sistema non "
                                  u"permette di scriverla nello storico delle operazioni.\n\r\n\r"_s;
const QString LockReason =
    u"Un'altra postazione sta scrivendo lo storico delle operazioni: attendere qualche istante."_s;
const QString TryAgain = u"\n\r\n\rPremere OK nel riepilogo per riprovare, oppure \"Chiudi senza registrare\" per "
                         u"chiudere il riepilogo senza scrivere lo storico."_s;
// This is asked by btnChiudiClick; declining keeps the summary open.
const QString CloseWithoutHistory = u"Attenzione: questa riconsegna non sarà presente nello storico delle operazioni."
                                    u"\r\n\r\nSi vuole chiudere il riepilogo senza registrarla?"_s;

} // namespace

TfrmRiepilogo_Operazione::TfrmRiepilogo_Operazione(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    ScreenKit::name(this, u"frmRiepilogo_Operazione"_s, u"Riepilogo ritiro e riconsegna pass"_s);
    Look::applyStyleSheet(this);
    setWindowTitle(u" Riepilogo ritiro e riconsegna pass"_s);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 18, 18, 14);
    outer->setSpacing(12);

    QWidget* panel = CommonParts::newSheet(u"shpPannello"_s, u"Riepilogo"_s, this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(22, 14, 22, 18);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(7);

    auto* title = ScreenKit::named(new SvgPicture(u"op_titolo_riepilogo"_s, panel), u"imgTitolo"_s,
                                   u"Riepilogo ritiro e riconsegna pass"_s);
    title->setPictureSize(QSize(520, 40));
    grid->addWidget(title, 0, 0, 1, 2, Qt::AlignHCenter);
    // Row 1 is a 6-pixel gap between the title in row 0 and the fields, which start at row 2.
    grid->setRowMinimumHeight(1, 6);

    OperationKit::addFields(grid, 2, panel,
                            {
                                {&txtCodice, u"txtCodice"_s, u"Numero identificativo:"_s},
                                {&txtTipo, u"txtTipo"_s, u"Tipo pass:"_s},
                                {&txtUtilizzo, u"txtUtilizzo"_s, u"Utilizzo:"_s},
                                {&txtLuogo, u"txtLuogo"_s, u"Luogo conservazione:"_s},
                                {&txtPersone, u"txtPersone"_s, u"Persone autorizzate:"_s},
                                {&txtPersonaRit, u"txtPersonaRit"_s, u"Ritirato da:"_s},
                                {&txtDataRit, u"txtDataRit"_s, u"Data ritiro:"_s},
                                {&txtOraRit, u"txtOraRit"_s, u"Ora ritiro:"_s},
                                {&txtPersonaRic, u"txtPersonaRic"_s, u"Riconsegnato da:"_s},
                                {&txtDataRic, u"txtDataRic"_s, u"Data riconsegna:"_s},
                                {&txtOraRic, u"txtOraRic"_s, u"Ora riconsegna:"_s},
                            },
                            470);
    for (QLineEdit* box : boxes())
        box->setReadOnly(box != txtDataRic); // the return date alone may still be changed
    outer->addWidget(panel);

    btnOK = ScreenKit::newButton(u"OK"_s, u"btnOK"_s, this);
    btnChiudi = ScreenKit::newButton(u"Chiudi senza registrare"_s, u"btnChiudi"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    for (QPushButton* button : {btnOK, btnChiudi}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumSize(110, 34);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    btnChiudi->hide(); // until an append fails
    outer->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmRiepilogo_Operazione::btnOKClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmRiepilogo_Operazione::btnChiudiClick);

    // In the summary's colour with the field border, whether focused or not.
    QList<ScreenKit::Colouring> colouring;
    // The same role is given for both states, so a box does not change colour when it takes the
    // focus.
    for (QLineEdit* box : boxes())
        colouring.append({box, Look::Role::SummaryField, Look::Role::SummaryField});
    new ScreenKit::FieldColours(this, colouring);

    const QList<QLineEdit*> order = boxes();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    // Tab runs through the boxes in screen order, then OK, then the close button, which is skipped
    // while hidden.
    QWidget::setTabOrder(order.last(), btnOK);
    QWidget::setTabOrder(btnOK, btnChiudi);

    ScreenKit::makeFixedDialogFrame(this);
}

QList<QLineEdit*> TfrmRiepilogo_Operazione::boxes() const
{
    const QList<QLineEdit*> all = {txtCodice,  txtTipo,   txtUtilizzo,   txtLuogo,   txtPersone, txtPersonaRit,
                                   txtDataRit, txtOraRit, txtPersonaRic, txtDataRic, txtOraRic};
    // showCycle and cycle() pair box i with BoxFields[i], so a box added without its field, or out
    // of order, would move values between fields.
    Q_ASSERT(all.size() == qsizetype(std::size(BoxFields)));
    return all;
}

void TfrmRiepilogo_Operazione::showCycle(const HistoryRecord& cycle)
{
    const QList<QLineEdit*> all = boxes();
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Each value is shown trimmed, with the cursor at 0, so a long value shows its beginning.
        all.at(i)->setText(OperationKit::trimmed(cycle.*BoxFields[i]));
        all.at(i)->setCursorPosition(0);
    }
}

HistoryRecord TfrmRiepilogo_Operazione::cycle() const
{
    HistoryRecord r;
    const QList<QLineEdit*> all = boxes();
    for (qsizetype i = 0; i < all.size(); ++i)
        r.*BoxFields[i] = OperationKit::trimmed(all.at(i)->text());
    return r;
}

void TfrmRiepilogo_Operazione::btnOKClick()
{
    // Recorded already: a second OK must not append the cycle again.
    if (m_historyPosition > 0)
        return;

    // The history is written after the card: the return stands whatever happens here. A failure is
    // told, and the summary stays open so that OK tries again.
    bool waitedForLock = false;
    // The copy's waiting callback records whether any lock wait happened, then forwards to the
    // caller's callback if one was set. For example, a call with true followed by one with false
    // still leaves waitedForLock true.
    LockWait wait = m_ctx.lockWait;
    wait.waiting = [&waitedForLock, told = m_ctx.lockWait.waiting](bool waiting) {
        waitedForLock = waitedForLock || waiting;
        if (told)
            told(waiting);
    };
    HistoryFile history(m_ctx.programFolder, wait);
    std::optional<qint64> position;
    // A failed open leaves position empty and gives the same warning as a failed append.
    if (history.open()) {
        position = history.append(cycle());
        history.close();
    }
    if (!position) {
        // After a wait for another workstation's lock, that workstation is the likely reason.
        m_ctx.messages->notice(this, NoticeKind::Warning,
                               HistoryNotWritten +
                                   (waitedForLock ? LockReason : ArchiveMessages::writeAccessReason(m_ctx)) + TryAgain);
        // From the first failure on, the operator can also give up on the history through this
        // button.
        btnChiudi->show();
        return;
    }
    m_historyPosition = *position;
    // m_leaving must be set before close(), or closeEvent would ignore the close.
    m_leaving = true;
    close();
}

void TfrmRiepilogo_Operazione::btnChiudiClick()
{
    if (m_historyPosition > 0)
        return;
    if (!m_ctx.messages->question(this, CloseWithoutHistory))
        return;
    // The signal goes out before the window closes, while the summary is still open.
    emit closedWithoutHistory();
    m_leaving = true;
    close();
}

void TfrmRiepilogo_Operazione::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each showing made by the program centres the window and gives OK the focus, so Enter records
    // the cycle.
    if (!event->spontaneous()) {
        ScreenKit::centreOnScreen(this);
        btnOK->setFocus();
    }
}

void TfrmRiepilogo_Operazione::closeEvent(QCloseEvent* event)
{
    // No close box and no cancel: OK is the only way out.
    if (m_leaving)
        event->accept();
    else
        event->ignore();
}

void TfrmRiepilogo_Operazione::paintEvent(QPaintEvent*)
{
    Look::paintShade(this);
}
