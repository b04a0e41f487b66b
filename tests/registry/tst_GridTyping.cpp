// Typing over a selected cell of the string grids (the card export and the history view) replaces
// the cell's text, as in a spreadsheet, under the program's application-wide field behaviour.

#include "archives/HistoryFile.h"
#include "grids/StringGridModel.h"
#include "history/Riepilogo.h"
#include "registry/ExpChiavi.h"
#include "shell/ScreenKit.h"
#include "tests/support/DataFiles.h"
#include "tests/support/ScriptedSeams.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class Grid
{
    CardExport,
    History
};

struct Opened
{
    std::unique_ptr<QWidget> window;
    StringGridModel* model = nullptr;
};

// The window with one line in its grid, whose editable cell (the card's place on the card export,
// the pass's use on the history) holds `text`.
Opened open(Grid grid, TestContext& t, const QString& text)
{
    Opened o;
    if (grid == Grid::CardExport) {
        PassRecord card;
        card.Codice = u"B1"_s;
        card.Tipo = u"Badge"_s;
        card.Luogo = text;
        card.Stato = PassValues::Disponibile;
        card.Smarrita = PassValues::No;
        if (!DataFiles::writeCards(t.ctx, {card}))
            return o;
        auto w = std::make_unique<TfrmExpChiavi>(t.ctx);
        o.model = w->grid();
        o.window = std::move(w);
    } else {
        HistoryRecord r;
        r.Codice = u"B1"_s;
        r.Tipo = u"Badge"_s;
        r.Utilizzo = text;
        r.PersonaRit = u"Anna Bianchi"_s;
        r.DataRit = u"11/03/2025"_s;
        r.OraRit = u"09:00"_s;
        r.PersonaRic = u"Anna Bianchi"_s;
        r.DataRic = u"11/03/2025"_s;
        r.OraRic = u"17:30"_s;
        HistoryFile file(t.ctx.programFolder);
        if (!file.open() || !file.append(r).has_value())
            return o;
        file.close();
        auto w = std::make_unique<TfrmRiepilogo>(t.ctx);
        w->setInterval(u"01/03/2025"_s, u"31/03/2025"_s);
        o.model = w->grid();
        o.window = std::move(w);
    }
    return o;
}

// The column of the editable cell that open() fills.
int editedColumn(Grid grid, const StringGridModel& model)
{
    const QString title = grid == Grid::CardExport ? u"Luogo conservazione"_s : u"Utilizzo"_s;
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

// Typed as on a keyboard: every key goes to the widget that has the focus at that moment (the view
// for the first key, the cell editor it opens for the others).
void typeOnKeyboard(const QString& text)
{
    for (QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

} // namespace

class TestGridTyping : public QObject
{
    Q_OBJECT

private slots:
    void typingOverACellReplacesIt_data();
    void typingOverACellReplacesIt();
};

void TestGridTyping::typingOverACellReplacesIt_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::newRow("card export") << Grid::CardExport;
    QTest::newRow("history") << Grid::History;
}

void TestGridTyping::typingOverACellReplacesIt()
{
    QFETCH(Grid, grid);
    // As in the program: every field of every window shows its text from the beginning.
    ScreenKit::showTextBeginnings();
    TestContext t;
    Opened o = open(grid, t, u"Uso B1"_s);
    QVERIFY(o.window && o.model);
    o.window->show();
    o.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(o.window.get()));
    auto* view = o.window->findChild<QTableView*>(u"grdRecords"_s);
    QVERIFY(view);
    const int column = editedColumn(grid, *o.model);
    QVERIFY(column >= 0);
    const QModelIndex cell = o.model->index(0, column);
    QCOMPARE(o.model->cell(0, column), u"Uso B1"_s);
    QVERIFY(o.model->flags(cell) & Qt::ItemIsEditable);

    // The cell chosen with the mouse, then typed on.
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
    QCOMPARE(view->currentIndex(), cell);
    QCOMPARE(QApplication::focusWidget(), view);
    typeOnKeyboard(u"Uso cambiato"_s);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The view takes the text and closes the editor once the key has been handled.
    QTRY_COMPARE(QApplication::focusWidget(), view);
    QCOMPARE(o.model->cell(0, column), u"Uso cambiato"_s);
}

QTEST_MAIN(TestGridTyping)
#include "tst_GridTyping.moc"
