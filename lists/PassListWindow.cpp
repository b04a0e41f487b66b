/*
 * Shows one variant of the pass list as a dialog. The variant's byte filter picks the cards, the
 * model holds their lines, and the window lets the operator find a line, print the list or hand a
 * card on. Each show the program asks for clears the find state and reads the card file again, and
 * closing drops the lines, so a list lasts only one showing. A hand-over comes from a double
 * click, from Enter on a line or from a code typed in the find field. It goes through
 * ChosenCard::handOver with the same filter, and the window closes afterwards whether it succeeded
 * or not.
 */
#include "lists/PassListWindow.h"

#include "archives/CardFile.h"
#include "lists/ChosenCard.h"
#include "lists/PassLineModel.h"
#include "lists/PassListBox.h"
#include "printing/ListDocument.h"
#include "shell/Look.h"
#include "shell/PrintDocument.h"
#include "shell/ScreenKit.h"
#include "shell/SvgPicture.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace PassListFilters {

namespace {
// Function-local statics: each test is built once, on the first call, and every later call shares
// it.
bool notLost(const char* record)
{
    static const PassRecord::FieldIs test(&PassRecord::Smarrita, PassValues::No);
    return test(record);
}
bool availableState(const char* record)
{
    static const PassRecord::FieldIs test(&PassRecord::Stato, PassValues::Disponibile);
    return test(record);
}
} // namespace

// The three public filters put every record into exactly one group. A lost card is neither
// available nor out, whatever its state. A card that is not lost is available when its state is
// Disponibile and out otherwise.
bool lost(const char* record)
{
    return !notLost(record);
}

bool available(const char* record)
{
    return notLost(record) && availableState(record);
}

bool out(const char* record)
{
    return notLost(record) && !availableState(record);
}

} // namespace PassListFilters

namespace PassLists {

void build(const QString& programFolder, const PassListVariant& variant, PassLineModel& model)
{
    // Nothing of a card is decoded: the filters above test its record bytes, and its line is kept
    // from them. One reading of the whole file, in parts at once; a failure ends the building
    // silently with the lines read before it.
    PassLineModel::Lines lines;
    const PassLine::Form form = variant.form;
    const auto listed = variant.listed;
    withCardFile(programFolder, [&](CardFile& file) {
        // The card's index given to the predicate is ignored; only its record bytes decide whether
        // it is listed.
        return lines.appendCards(file.raw(), form, [&](int, const char* record) { return listed(record); });
    });
    model.setLines(std::move(lines));
}

} // namespace PassLists

namespace {

// Enter in the find field tries the code first: a scanner types a pass code and one Enter.
class CodeEnter : public QObject
{
public:
    CodeEnter(QObject* parent, std::function<bool()> pick) : QObject(parent), m_pick(std::move(pick)) {}

protected:
    // Only a Return or Enter key press whose text picks a line is consumed. Any other event, or a
    // text that is no listed code, goes on to the filters installed before this one, the
    // EnterChain among them.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return (key == Qt::Key_Return || key == Qt::Key_Enter) && m_pick();
    }

private:
    std::function<bool()> m_pick;
};

} // namespace

// frxReport is made once here and reused by every print from this window; the model is a child of
// the window and goes with it.
PassListWindow::PassListWindow(AppContext& ctx, const PassListVariant& variant, QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_ctx(ctx), m_variant(variant), m_model(new PassLineModel(this)),
      frxReport(ListDocument::create())
{
    buildWindow();
}

PassListWindow::~PassListWindow() = default;

void PassListWindow::buildWindow()
{
    setObjectName(m_variant.windowName);
    setWindowTitle(m_variant.caption);
    ScreenKit::name(this, m_variant.windowName, m_variant.caption.trimmed());
    Look::applyStyleSheet(this);
    // Drawn at this size (smaller only on a screen too small for it), the layout filling it.
    QWidget* content = ScreenKit::fitToScreen(this, QSize(1120, 620));
    ScreenKit::makeFixedDialogFrame(this);

    auto* imgTrova = ScreenKit::named(new SvgPicture(u"lente"_s, this), u"imgTrova"_s, u"Trova"_s);
    imgTrova->setPictureSize(QSize(30, 30));

    txtTrova = ScreenKit::named(new QLineEdit(this), u"txtTrova"_s, u"Testo da trovare"_s);
    txtTrova->setFont(Look::font(Look::FontRole::Field));
    txtTrova->setFixedWidth(380);

    btnTrova = ScreenKit::named(new QPushButton(u"Trova"_s, this), u"btnTrova"_s, u"Trova"_s);
    lstRecords = ScreenKit::named(new PassListBox(m_model, this), u"lstRecords"_s, m_variant.caption.trimmed());
    lblRigo03 = ScreenKit::named(new QLabel(u"Fare doppio clic sulla voce in elenco per richiamare la scheda"_s, this),
                                 u"lblRigo03"_s);
    lblRigo03->setFont(Look::font(Look::FontRole::Caption));
    lblRigo03->setAlignment(Qt::AlignCenter);
    Look::setKind(lblRigo03, Look::Kind::Emphasis);
    // When the variant shows no instruction, the label stays hidden and is never added to the
    // layout, so the list takes its space.
    lblRigo03->setVisible(m_variant.showsInstruction);

    btnStampa = ScreenKit::named(new QPushButton(u"Stampa"_s, this), u"btnStampa"_s, u"Stampa"_s);
    btnChiudi = ScreenKit::named(new QPushButton(u"Chiudi"_s, this), u"btnChiudi"_s, u"Chiudi"_s);
    for (QPushButton* b : {btnTrova, btnStampa, btnChiudi}) {
        b->setAutoDefault(true); // Enter on a focused button presses it, as the space bar does
        b->setMinimumSize(110, 32);
    }

    auto* findRow = new QHBoxLayout;
    findRow->setSpacing(10);
    findRow->addWidget(imgTrova);
    findRow->addWidget(txtTrova);
    findRow->addWidget(btnTrova);
    findRow->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnStampa);
    buttons->addStretch();
    buttons->addWidget(btnChiudi);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addLayout(findRow);
    layout->addWidget(lstRecords, 1);
    if (m_variant.showsInstruction)
        layout->addWidget(lblRigo03);
    layout->addLayout(buttons);

    // Tab goes from the find field to the list, then Stampa, Trova and Chiudi, rather than in the
    // order the widgets were made.
    setTabOrder(txtTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnTrova);
    setTabOrder(btnTrova, btnChiudi);

    new ScreenKit::FocusMarks(this, {{txtTrova, u"effTrova"_s}});
    (new ScreenKit::EnterChain(this))->link(txtTrova, btnTrova);
    // Installed after the chain, so it sees Enter first.
    if (m_variant.picksByCode)
        txtTrova->installEventFilter(new CodeEnter(this, [this] { return pickByCode(); }));

    connect(btnTrova, &QPushButton::clicked, this, &PassListWindow::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &PassListWindow::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &PassListWindow::btnChiudiClick);
    ScreenKit::pressOnEscape(this, btnChiudi);
    // A double click anywhere in the list and Enter on a line both lead to the same hand-over.
    connect(lstRecords, &PassListBox::doubleClickedAnywhere, this, &PassListWindow::lstRecordsDblClick);
    connect(lstRecords, &PassListBox::enterOnLine, this, &PassListWindow::lstRecordsDblClick);
}

void PassListWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show from the window system, such as a restore after minimising, keeps the list, the find
    // text and the selection as they were; only a show the program asks for starts afresh.
    if (event->spontaneous())
        return;
    // The remembered find state belongs to the variant, so it is cleared together with the text;
    // otherwise an old search would carry into a new showing.
    m_variant.rememberedFind->clear();
    txtTrova->clear();
    buildList();
    ScreenKit::centreOnScreen(this);
    ScreenKit::moveFocus(txtTrova);
}

void PassListWindow::buildList()
{
    PassLists::build(m_ctx.programFolder, m_variant, *m_model);
    // No line is selected after a rebuild, so the first find gets -1 as its starting row.
    lstRecords->selectRow(-1);
}

void PassListWindow::btnTrovaClick()
{
    if (m_model->rowCount() == 0) {
        m_ctx.messages->plain(this, u"Ricerca non applicabile: la lista non contiene nessuna voce."_s);
        return;
    }
    // The search starts from the selected row and uses the variant's remembered state; whatever
    // row it returns is selected as it is.
    const int row = m_model->find(lstRecords->selectedRow(), txtTrova->text(), *m_variant.rememberedFind);
    lstRecords->selectRow(row);
}

bool PassListWindow::pickByCode()
{
    // Only a text that is the code of a listed line picks it; on a miss, false lets the Enter key
    // go on to the other filters.
    const int row = m_model->rowOfCode(txtTrova->text());
    if (row < 0)
        return false;
    lstRecords->selectRow(row);
    lstRecordsDblClick();
    return true;
}

void PassListWindow::btnStampaClick()
{
    // A failure of the document or the printer is told with its own text; the list stays as it is.
    const PrintOutcome outcome = printList(m_ctx, this, *frxReport, m_variant.printTitle, m_model->lines());
    if (outcome.failed())
        m_ctx.messages->notice(this, NoticeKind::Error, outcome.error);
}

void PassListWindow::btnChiudiClick()
{
    close();
}

void PassListWindow::lstRecordsDblClick()
{
    // A variant without a hand-over ignores a double click and Enter on a line, and the window
    // stays open.
    if (m_variant.doubleClick == PassListVariant::DoubleClick::Nothing)
        return;
    // An empty list gives a warning only for WarnAndClose, but the window closes in both cases.
    if (m_model->rowCount() == 0) {
        if (m_variant.whenEmpty == PassListVariant::WhenEmpty::WarnAndClose)
            m_ctx.messages->notice(this, NoticeKind::Warning,
                                   u"Operazione non applicabile: l'elenco non contiene nessun pass."_s);
        close();
        return;
    }

    // The predicate is given the card encoded back to record bytes, so the byte filter that built
    // the list is also the one applied at hand-over.
    const bool ok = ChosenCard::handOver(
        m_ctx.programFolder, *m_model, lstRecords->selectedRow(), m_variant.form,
        [listed = m_variant.listed](const PassRecord& card) { return listed(card.encode().constData()); },
        [this](qint64 position, const PassRecord& card) { emit cardChosen(position, card); });
    // handOverDone follows only a hand-over that succeeded; the window closes either way.
    if (ok)
        emit handOverDone();
    close();
}

void PassListWindow::closeEvent(QCloseEvent* event)
{
    // Clearing frees the lines while the window is closed; the next show the program asks for
    // builds them again from the file.
    m_model->clear();
    QWidget::closeEvent(event);
}

void PassListWindow::paintEvent(QPaintEvent*)
{
    // The background is Look's Search shade in place of the default painting of the widget.
    Look::paintShade(this, Look::Shade::Search);
}
