/*
 * Builds a window that lists every card of the pass card file in a grid and exports that grid as a
 * spreadsheet. The constructor lays out a band of commands at the top, the grid over a
 * StringGridModel and a status strip at the foot. The grid starts with ten empty rows. Each show
 * that the program asks for reloads every row from the card file through FormShow. The export
 * hands the same model, ten column indexes and ten headers to Spreadsheet::run. The order of
 * cardFields, of grid columns 1 to 10 and of ExportHeaders must stay the same, since each is
 * matched to the others by position.
 */
#include "registry/ExpChiavi.h"

#include "archives/CardFile.h"
#include "archives/PackedFields.h"
#include "grids/SpreadsheetExport.h"
#include "grids/StringGridModel.h"
#include "grids/StringGridView.h"
#include "shell/Guida.h"
#include "shell/Look.h"
#include "shell/PictureButton.h"
#include "shell/ScreenKit.h"
#include "shell/SvgPicture.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The card fields of grid columns 1 to 10.
const PackedFields& cardFields()
{
    using P = PassRecord;
    // Built once, on the first call. Each later caller shares the same packed layout, so the grid
    // rows and the field order cannot drift apart.
    static const PackedFields fields(P::places({&P::Codice, &P::Tipo, &P::Utilizzo, &P::Stato, &P::Duplicati, &P::Luogo,
                                                &P::Responsabile, &P::Recapiti, &P::Persone, &P::Note}));
    return fields;
}

QList<StringGridModel::Column> gridColumns()
{
    // Eleven columns: "N." in column 0, which is not a card field, then one column per card field
    // in the order of cardFields. Only Luogo and Note set the third value.
    return {
        {u"N."_s, 60},
        {u"Numero identificativo"_s, 170},
        {u"Tipo pass"_s, 150},
        {u"Utilizzo"_s, 170},
        {u"Stato attuale"_s, 300},
        {u"Duplicati"_s, 200},
        {u"Luogo conservazione"_s, 220, true},
        {u"Responsabile"_s, 200},
        {u"Recapiti"_s, 200},
        {u"Persone autorizzate al ritiro"_s, 240},
        {u"Note"_s, 260, true},
    };
}

// Ten headers, one for each exported column, with no "N.". They pair by position with the column
// list passed in cmdEsportaClick.
const QList<Spreadsheet::HeaderCell> ExportHeaders = {
    {u"Numero identificativo"_s, 250},
    {u"Tipo pass"_s, 250},
    {u"Utilizzo"_s, 300},
    {u"Stato attuale"_s, 400},
    {u"Duplicati"_s, 350},
    {u"Luogo conservazione"_s, 350},
    {u"Responsabile"_s, 350},
    {u"Recapiti"_s, 350},
    {u"Persone autorizzate al ritiro"_s, 350},
    {u"Note"_s, 350},
};

// The grid as the window is created: ten rows with nothing in them.
constexpr int DesignRows = 10;

} // namespace

TfrmExpChiavi::TfrmExpChiavi(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    ScreenKit::name(this, u"frmExpChiavi"_s, u"Esporta schedario pass in Microsoft Excel"_s);
    Look::applyStyleSheet(this);
    setWindowTitle(u" Esporta schedario pass in Microsoft Excel"_s);

    panContainer = ScreenKit::named(new QWidget(this), u"panContainer"_s, u"Esportazione"_s);
    panContainer->setAutoFillBackground(true);

    // The band at the top: the picture of the export and its commands.
    shpSfondo = ScreenKit::named(new QWidget(panContainer), u"shpSfondo"_s, u"Comandi"_s);
    shpSfondo->setAttribute(Qt::WA_StyledBackground);
    imgLogo = ScreenKit::named(new SvgPicture(u"esporta_schedario"_s, shpSfondo), u"imgLogo"_s,
                               u"Esportazione schedario pass"_s);
    imgLogo->setPictureSize(QSize(176, 77));
    icoHand = ScreenKit::named(new SvgPicture(u"mano"_s, shpSfondo), u"icoHand"_s, u"Mano"_s);
    icoHand->setPictureSize(QSize(48, 34));
    ScreenKit::hideFromScreenReaders(icoHand); // decoration only
    cmdEsporta = ScreenKit::named(new PictureButton(u"foglio_excel"_s, shpSfondo), u"cmdEsporta"_s,
                                  u"Esporta in Microsoft Excel"_s);
    cmdEsporta->setPictureSize(QSize(56, 56));
    cmdGuida = ScreenKit::named(new PictureButton(u"guida"_s, shpSfondo), u"cmdGuida"_s, u"Guida"_s);
    cmdGuida->setPictureSize(QSize(44, 44));
    cmdEsci = ScreenKit::named(new PictureButton(u"esci"_s, shpSfondo), u"cmdEsci"_s, u"Esci"_s);
    cmdEsci->setPictureSize(QSize(44, 44));

    auto* band = new QHBoxLayout(shpSfondo);
    band->setContentsMargins(14, 8, 14, 8);
    band->setSpacing(10);
    band->addWidget(imgLogo);
    band->addStretch(1);
    band->addWidget(icoHand);
    band->addWidget(cmdEsporta);
    band->addSpacing(24);
    band->addWidget(cmdGuida);
    band->addWidget(cmdEsci);

    m_grid = new StringGridModel(gridColumns(), this);
    // The rows are built for the count of card fields, ten here. The empty design rows show a
    // blank grid until the first show fills it.
    StringGridModel::Rows design(cardFields().count());
    design.appendEmpty(DesignRows);
    m_grid->setRows(std::move(design));
    grdRecords = ScreenKit::named(new QTableView(panContainer), u"grdRecords"_s, u"Schede in archivio"_s);
    StringGrid::setUpView(grdRecords, m_grid, 21);
    grdRecords->setMinimumSize(1040, 470);

    // The strip at the foot with the status line.
    shpInfo = ScreenKit::named(new QWidget(panContainer), u"shpInfo"_s, u"Barra informativa"_s);
    shpInfo->setFixedHeight(30);
    m_status = new ScreenKit::StatusLine(this, shpInfo, u"Esportazione archivio in Microsoft Excel."_s,
                                         Look::color(Look::Role::StatusStrip));
    m_status->addHints({
        {cmdEsporta, u"Esporta l'archivio in formato Microsoft Excel."_s},
        {cmdGuida, u"Visualizza la pagina della guida sensibile al contesto."_s},
        {cmdEsci, u"Esci da questo ambiente di lavoro."_s},
    });
    m_status->addClearingAreas({this, panContainer, grdRecords, shpSfondo, shpInfo});

    auto* content = new QVBoxLayout(panContainer);
    content->setContentsMargins(10, 10, 10, 0);
    content->setSpacing(8);
    content->addWidget(shpSfondo);
    content->addWidget(grdRecords, 1);
    content->addSpacing(2);
    content->addWidget(shpInfo);
    content->setStretch(1, 1);
    auto* root = new QVBoxLayout(ScreenKit::fitToScreen(this));
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(panContainer);
    ScreenKit::makeSizableDialogFrame(this);

    connect(cmdEsporta, &QAbstractButton::clicked, this, &TfrmExpChiavi::cmdEsportaClick);
    connect(cmdGuida, &QAbstractButton::clicked, this, &TfrmExpChiavi::cmdGuidaClick);
    connect(cmdEsci, &QAbstractButton::clicked, this, &TfrmExpChiavi::cmdEsciClick);
    // A cell being typed takes Escape first, giving the cell its text back.
    ScreenKit::pressOnEscape(this, cmdEsci);
}

// The base handler runs first, so the window is already shown when the grid is reloaded.
void TfrmExpChiavi::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when the window is restored. It
    // neither moves the window nor reloads the cards; only a show asked for by the program does.
    if (event->spontaneous())
        return;
    // The window is centred only on its first show, so a place the user chose is kept on later
    // shows.
    if (!m_placed) {
        ScreenKit::centreOnScreen(this);
        m_placed = true;
    }
    // Every show the program asks for reads the card file again, so cards saved since the last
    // showing appear.
    FormShow();
}

void TfrmExpChiavi::FormShow()
{
    // An empty card file gives an empty grid; a file that cannot be opened leaves the grid as it
    // is, and one that fails half way shows the cards read before the failure.
    const PackedFields& fields = cardFields();
    CardFile file(m_ctx.programFolder);
    if (!file.open())
        return;
    // The rows shown so far go first and their room takes the new ones: filled again, the grid
    // needs no more memory than once, and none fresh from the system.
    StringGridModel::Rows rows = m_grid->takeRows();
    rows.clear();
    // The cards are appended in the order the file holds them.
    rows.appendRecords(file.raw(), fields);
    // The file is closed before the model gets its rows back, so it is not held open while the
    // grid redraws.
    file.close();
    // The model takes back the same buffer it gave out in takeRows, now holding the fresh cards.
    m_grid->setRows(std::move(rows));
}

void TfrmExpChiavi::cmdEsportaClick()
{
    // The export writes the listed model columns in this order, under ExportHeaders. Column 0
    // ("N.") is left out. The two strings are the suggested file name and the sheet title.
    Spreadsheet::run(this, m_ctx,
                     {u"Schedario_Pass.xls"_s,
                      u"Schedario Pass"_s,
                      ExportHeaders,
                      m_grid,
                      {colCodice, colTipo, colUtilizzo, colStato, colDuplicati, colLuogo, colResponsabile, colRecapiti,
                       colPersone, colNote}});
}

void TfrmExpChiavi::cmdGuidaClick()
{
    TfrmGuida::openPage(this, m_ctx, GuideTopic::Export);
}

void TfrmExpChiavi::cmdEsciClick()
{
    close();
}
