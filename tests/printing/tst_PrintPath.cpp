// The way from a screen's print action to the printer: the print dialog's seam (cancel, no
// printer, a printer that fails) and what the operator chooses in the dialog (page range, copies,
// collation, page order), checked on the pages that reach a PDF printer.

#include "printing/ListDocument.h"
#include "printing/PagePainter.h"
#include "printing/PrintJob.h"
#include "shell/PrintDocument.h"
#include "shell/QtSeams.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedSeams.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// 110 lines make three pages: lines 1-53, 54-109 and 110 with the footer.
QStringList threePageLines()
{
    QStringList lines;
    for (int i = 1; i <= 110; ++i)
        lines << u"Cod. %1  Note: riga %2"_s.arg(i, 5, 10, QChar(u'0')).arg(i, 3, 10, QChar(u'0'));
    return lines;
}

// The document page (1, 2 or 3) that each page of the PDF shows.
QList<int> printedPages(const QString& path)
{
    // Each PDF page is identified by the one marker it can contain, the first line of a document
    // page, and a page with none of them gives 0; the list keeps the PDF's page order, so copies
    // and reversed order show directly, e.g. two collated copies of all pages read {1, 2, 3, 1, 2,
    // 3} and last page first reads {3, 2, 1}.
    QList<int> out;
    for (const QString& text : PdfText::pages(path))
        out << (text.contains(u"riga 001"_s)   ? 1
                : text.contains(u"riga 054"_s) ? 2
                : text.contains(u"riga 110"_s) ? 3
                                               : 0);
    return out;
}

// A print dialog confirmed with these choices, printing to a PDF file.
class ChoosingPrinters : public Printers
{
public:
    // Must be set before choosePrinter runs; the printer writes the PDF here and the test reads it
    // back from the same path.
    QString pdfPath;
    QPrinter::PrintRange range = QPrinter::AllPages;
    // Read only when range is PageRange; for any other range they are never passed to the printer.
    int from = 0, to = 0;
    int copies = 1;
    bool collate = true;
    bool lastPageFirst = false;

    bool anyInstalled() const override { return true; }
    // Ignores the parent, page count and title it is given and returns a new high-resolution PDF
    // printer already carrying the choices, as a confirmed dialog hands one back; the caller owns
    // it through the unique_ptr, and every call makes a fresh printer on the same path.
    std::unique_ptr<QPrinter> choosePrinter(QWidget*, int, const QString&) override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath);
        printer->setPrintRange(range);
        if (range == QPrinter::PageRange)
            printer->setFromTo(from, to);
        printer->setCopyCount(copies);
        printer->setCollateCopies(collate);
        printer->setPageOrder(lastPageFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        return printer;
    }
};

// A printer whose platform can withdraw a job, as the Windows and macOS print engines do: it draws
// nothing, counts the sheets it is given and takes abort().
class WithdrawableEngine final : public QPaintEngine, public QPrintEngine
{
public:
    // Declaring every paint feature lets the painter pass its drawing to the empty draw methods
    // below instead of working around features the engine lacks.
    WithdrawableEngine() : QPaintEngine(AllFeatures) {}

    // Counted per page: begin() opens the first sheet and sets 1, each newPage() adds one, so a
    // 20-page job that runs to the end leaves 20 and a job stopped after 7 sheets leaves 7.
    int sheets = 0;
    bool aborted = false;
    bool ended = false;

    bool begin(QPaintDevice*) override
    {
        m_state = QPrinter::Active;
        sheets = 1;
        return true;
    }
    // Goes back to Idle only from Active, so a job withdrawn by abort() still reports Aborted
    // after the painter ends it.
    bool end() override
    {
        ended = true;
        if (m_state == QPrinter::Active)
            m_state = QPrinter::Idle;
        return true;
    }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }

    // Properties are kept as set, keyed by the key's integer value; property() hands back an empty
    // QVariant for any key never set, except the page layout below.
    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { m_properties[key] = value; }
    QVariant property(PrintEnginePropertyKey key) const override
    {
        // With no layout set yet the engine still reports a page, A4 landscape without margins, so
        // metric() has a size to derive from before anything is configured.
        if (key == PPK_QPageLayout && !m_properties.contains(key))
            return QVariant::fromValue(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        return m_properties.value(key);
    }
    bool newPage() override
    {
        ++sheets;
        return true;
    }
    bool abort() override
    {
        aborted = true;
        m_state = QPrinter::Aborted;
        return true;
    }
    // Sizes come from the page layout at a fixed 600 dpi: A4 landscape, 297 × 210 mm, gives about
    // 7016 × 4961 pixels, and the millimetre metrics turn them back, 7016 × 25.4 / 600 ≈ 297;
    // every metric not listed, the resolutions among them, answers 600.
    int metric(QPaintDevice::PaintDeviceMetric metric) const override
    {
        constexpr int Dpi = 600;
        const QSize size = qvariant_cast<QPageLayout>(property(PPK_QPageLayout)).fullRectPixels(Dpi).size();
        switch (metric) {
        case QPaintDevice::PdmWidth:
            return size.width();
        case QPaintDevice::PdmHeight:
            return size.height();
        case QPaintDevice::PdmWidthMM:
            return qRound(size.width() * 25.4 / Dpi);
        case QPaintDevice::PdmHeightMM:
            return qRound(size.height() * 25.4 / Dpi);
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmNumColors:
            return INT_MAX;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        // With a device pixel ratio of 1 the scaled ratio is the scale factor itself.
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return Dpi;
        }
    }
    // QPrinter reads the job's state from its print engine, so this is where an abort becomes
    // visible to the print job.
    QPrinter::PrinterState printerState() const override { return m_state; }

private:
    QPrinter::PrinterState m_state = QPrinter::Idle;
    QHash<int, QVariant> m_properties;
};

// setEngines is protected in QPrinter, hence the subclass; the one engine serves as both the paint
// and the print engine, so drawing, page and abort calls all reach the same counters.
class WithdrawablePrinter : public QPrinter
{
public:
    explicit WithdrawablePrinter(WithdrawableEngine& engine) { setEngines(&engine, &engine); }
};

class WithdrawablePrinters : public Printers
{
public:
    // Every printer handed out shares this engine, which stays with the Printers object so the
    // test reads sheets, aborted and ended once the job is over.
    WithdrawableEngine engine;
    bool anyInstalled() const override { return true; }
    std::unique_ptr<QPrinter> choosePrinter(QWidget*, int, const QString&) override
    {
        return std::make_unique<WithdrawablePrinter>(engine);
    }
};

// Watches for the print job's progress window while the job runs (the job handles the window's
// events once it shows), notes what it says and, when asked, presses its "Annulla" as the
// operator does: a click on the button or the Escape key.
class ProgressWatch : public QObject
{
public:
    // How the watch acts once the window shows: not at all, a mouse click on Annulla, or the
    // Escape key.
    enum class Press
    {
        Nothing,
        Click,
        Escape
    };

    // The zero-interval timer fires whenever the event loop is idle, including the loop the print
    // job runs for its window, so look() sees the window between sheets; the watch therefore has
    // to exist before the job starts.
    explicit ProgressWatch(Press press) : m_press(press)
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &ProgressWatch::look);
        m_timer.start();
    }

    QStringList labels; // what the window said, each time it was looked at
    int pressedAt = -1; // the sheets done when "Annulla" was pressed
    int total = -1;     // the sheets of the job, as the window's bar counts them

private:
    void look()
    {
        // Only a visible QProgressDialog named "dlgStampa" that is the active modal widget counts;
        // any other window, or none, is ignored and looked for again at the next tick.
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->objectName() != u"dlgStampa"_s)
            return;
        // Label and bar maximum are noted at every look, also after the press, so labels.first()
        // holds the first text the window showed.
        labels << dialog->labelText();
        total = dialog->maximum();
        // Pressing happens at most once: pressedAt turns non-negative at the first press and stays
        // so.
        if (m_press == Press::Nothing || pressedAt >= 0)
            return;
        auto* button = dialog->findChild<QPushButton*>(u"btnAnnulla"_s);
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), u"Annulla"_s);
        QCOMPARE(button->accessibleName(), u"Annulla"_s);
        // The bar's value just before the press is the count of sheets done; the withdrawable case
        // expects the engine to have drawn exactly that many, so the job must not start another
        // sheet after Annulla.
        pressedAt = dialog->value();
        // Escape goes to the focused child when there is one, as a keyboard press would, otherwise
        // to the window itself.
        if (m_press == Press::Click)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
    }

    Press m_press;
    QTimer m_timer;
};

// Longer lines than threePageLines, with the line number unpadded; 1100 of them fill 20 pages.
QStringList longLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << u"Cod. %1  Tipo: Badge  Note: riga %2"_s.arg(i, 5, 10, QChar(u'0')).arg(i);
    return lines;
}

} // namespace

// Each slot drives printList, the page sequence or the print seams directly and checks the
// outcome, the messages shown and the pages that reach the printer.
class tst_PrintPath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageSequence_data();
    void pageSequence();
    void cancellingPrintsNothingAndSaysNothing();
    void printsThePreparedPages();
    void dialogChoicesReachThePrinter_data();
    void dialogChoicesReachThePrinter();
    void failingPrinterIsReported();
    void noPrinterInstalledIsToldInItalian();
    void printToFileOffersTheDocumentName();
    void noPrinterOffersAPdfFile_data();
    void noPrinterOffersAPdfFile();
    void longJobShowsProgressAndAnnullaStopsIt_data();
    void longJobShowsProgressAndAnnullaStopsIt();
    void quickJobShowsNoProgressWindow();
};

void tst_PrintPath::initTestCase()
{
    // No print server answers here: the platform sees no printer at all, whatever the machine has.
    qputenv("CUPS_SERVER", QByteArray("/nonexistent/ingressario-cups.sock"));
}

// The expected sequence holds zero-based page indexes while chosen holds one-based page numbers:
// pages {2, 3} printed last first as two collated copies become indexes 2, 1 and again 2, 1; zero
// copies count as one, and an empty choice gives nothing whatever the copies.
void tst_PrintPath::pageSequence_data()
{
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("lastFirst");
    QTest::addColumn<QList<int>>("sequence");

    QTest::newRow("all, once") << QList<int>{1, 2, 3} << 1 << true << false << QList<int>{0, 1, 2};
    QTest::newRow("two collated copies") << QList<int>{1, 2, 3} << 2 << true << false << QList<int>{0, 1, 2, 0, 1, 2};
    QTest::newRow("two uncollated copies")
        << QList<int>{1, 2, 3} << 2 << false << false << QList<int>{0, 0, 1, 1, 2, 2};
    QTest::newRow("last page first") << QList<int>{1, 2, 3} << 1 << true << true << QList<int>{2, 1, 0};
    QTest::newRow("reversed collated copies") << QList<int>{2, 3} << 2 << true << true << QList<int>{2, 1, 2, 1};
    QTest::newRow("no copies means one") << QList<int>{1} << 0 << true << false << QList<int>{0};
    QTest::newRow("nothing chosen") << QList<int>{} << 3 << true << false << QList<int>{};
}

void tst_PrintPath::pageSequence()
{
    QFETCH(QList<int>, chosen);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, lastFirst);
    QFETCH(QList<int>, sequence);
    QCOMPARE(PagePainter::pageSequence(chosen, copies, collate, lastFirst), sequence);
}

// The scripted dialog is cancelled: the outcome is Cancelled with no error, no PDF is written and
// no message reaches the operator.
void tst_PrintPath::cancellingPrintsNothingAndSaysNothing()
{
    TestContext t;
    t.printers.cancel = true;
    auto document = ListDocument::create();

    const PrintOutcome outcome = printList(t.ctx, nullptr, *document, u"Elenco"_s, threePageLines());
    QCOMPARE(outcome.status, PrintOutcome::Status::Cancelled);
    QVERIFY(outcome.error.isEmpty());
    QCOMPARE(t.printers.requestedPageCounts, QList<int>{3}); // the dialog knew the page count
    QVERIFY(!QFile::exists(t.printers.pdfPath));
    QVERIFY(t.messages.calls.isEmpty());
}

// The clock is fixed so the footer's date is known; the PDF's title is the document's, "Riepilogo
// dati", while the heading passed in is found on the first page.
void tst_PrintPath::printsThePreparedPages()
{
    TestContext t;
    t.clock.moment = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    auto document = ListDocument::create();

    const PrintOutcome outcome =
        printList(t.ctx, nullptr, *document, u"Elenco pass da riconsegnare"_s, threePageLines());
    QVERIFY2(outcome.printed(), qPrintable(outcome.error));
    QCOMPARE(PdfText::pageCount(t.printers.pdfPath), 3);
    QCOMPARE(PdfText::title(t.printers.pdfPath), u"Riepilogo dati"_s);
    QCOMPARE(printedPages(t.printers.pdfPath), (QList<int>{1, 2, 3}));
    const QStringList pages = PdfText::pages(t.printers.pdfPath);
    QVERIFY(pages.first().contains(u"Elenco pass da riconsegnare"_s));
    QVERIFY(pages.last().contains(u"Stampa eseguita in data 31/12/2024"_s)); // the date of the clock
    QVERIFY(t.messages.calls.isEmpty());
}

// The range is stored as an int and cast back to QPrinter::PrintRange. A range past the end, 2 to
// 9, prints only the pages that exist, 2 and 3; the current page prints page 1; two uncollated
// copies of pages 1-2 give 1, 1, 2, 2.
void tst_PrintPath::dialogChoicesReachThePrinter_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("lastFirst");
    QTest::addColumn<QList<int>>("pages");

    QTest::newRow("all pages") << int(QPrinter::AllPages) << 0 << 0 << 1 << true << false << QList<int>{1, 2, 3};
    QTest::newRow("pages 2 to 3") << int(QPrinter::PageRange) << 2 << 3 << 1 << true << false << QList<int>{2, 3};
    QTest::newRow("range past the end") << int(QPrinter::PageRange) << 2 << 9 << 1 << true << false << QList<int>{2, 3};
    QTest::newRow("current page") << int(QPrinter::CurrentPage) << 0 << 0 << 1 << true << false << QList<int>{1};
    QTest::newRow("two collated copies") << int(QPrinter::AllPages) << 0 << 0 << 2 << true << false
                                         << QList<int>{1, 2, 3, 1, 2, 3};
    QTest::newRow("two uncollated copies")
        << int(QPrinter::PageRange) << 1 << 2 << 2 << false << false << QList<int>{1, 1, 2, 2};
    QTest::newRow("last page first") << int(QPrinter::AllPages) << 0 << 0 << 1 << true << true << QList<int>{3, 2, 1};
}

// The context's scripted printers are replaced by ChoosingPrinters for this test; the pointer has
// to stay valid while printList runs, which the local object does until the test returns.
void tst_PrintPath::dialogChoicesReachThePrinter()
{
    QFETCH(int, range);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, lastFirst);
    QFETCH(QList<int>, pages);

    TestContext t;
    ChoosingPrinters printers;
    printers.pdfPath = t.dir.filePath(u"scelta.pdf"_s);
    printers.range = QPrinter::PrintRange(range);
    printers.from = from;
    printers.to = to;
    printers.copies = copies;
    printers.collate = collate;
    printers.lastPageFirst = lastFirst;
    t.ctx.printers = &printers;

    auto document = ListDocument::create();
    const PrintOutcome outcome = printList(t.ctx, nullptr, *document, u"Elenco"_s, threePageLines());
    QVERIFY2(outcome.printed(), qPrintable(outcome.error));
    QCOMPARE(printedPages(printers.pdfPath), pages);
}

// The PDF's folder does not exist, so the printer cannot write; the outcome is Failed and carries
// an error text for the screen to show.
void tst_PrintPath::failingPrinterIsReported()
{
    TestContext t;
    t.printers.pdfPath = t.dir.filePath(u"cartella/che/non/esiste/stampa.pdf"_s);
    auto document = ListDocument::create();

    const PrintOutcome outcome = printList(t.ctx, nullptr, *document, u"Elenco"_s, {u"riga"_s});
    QCOMPARE(outcome.status, PrintOutcome::Status::Failed);
    QVERIFY(!outcome.error.isEmpty());
    QVERIFY(t.messages.calls.isEmpty()); // what to say is the screen's business
}

// Runs only when no printer is reachable, since QtPrinters is the real seam and looks at the
// platform's printers itself.
void tst_PrintPath::noPrinterInstalledIsToldInItalian()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is reachable despite CUPS_SERVER; the no-printer path cannot be shown here");
    ScriptedMessages messages;
    QtPrinters printers(messages);
    // Should a dialog open after all, it is cancelled rather than left waiting. The timer ends with
    // this test: left running, it would close the next test's progress window.
    QObject thisTest;
    QTimer::singleShot(2000, &thisTest, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });

    // With no printer the real seam returns no printer and shows exactly one warning, in Italian.
    QVERIFY(!printers.choosePrinter(nullptr, 3, u"Elenco"_s));
    QCOMPARE(messages.calls.size(), 1);
    QCOMPARE(messages.calls.first().kind, MessageCall::Warning);
    QCOMPARE(messages.lastText(), u"Attenzione: nessuna stampante installata. Installare una stampante e riprovare."_s);
}

// HOME points to an empty temporary folder so the file the dialog suggests lands in a known place;
// it is put back before the printer's file name is checked.
void tst_PrintPath::printToFileOffersTheDocumentName()
{
    QTemporaryDir home;
    const QByteArray homeBefore = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
    // The suggestion is derived from the document name: "Riepilogo dati: pass/chiavi" loses its
    // colon and slash, keeps its space and gains ".pdf", giving "Riepilogo dati passchiavi.pdf" in
    // the home folder.
    offerDocumentFile(dialog, u"Riepilogo dati: pass/chiavi"_s);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The widgets are found by the object names inside Qt's own print dialog; without either of
    // them the check cannot go on.
    auto* file = dialog.findChild<QLineEdit*>(u"filename"_s);
    auto* printers = dialog.findChild<QComboBox*>(u"printers"_s);
    QVERIFY(file && printers);
    // The operator chooses "print to file" (the last entry) and confirms.
    printers->setCurrentIndex(printers->count() - 1);
    const QString expected = home.filePath(u"Riepilogo dati passchiavi.pdf"_s);
    QCOMPARE(file->text(), expected);
    // Accepting hands the chosen file to the QPrinter, which is what a print job would then write
    // to.
    dialog.accept();
    qputenv("HOME", homeBefore);
    QCOMPARE(printer.outputFileName(), expected);
}

void tst_PrintPath::noPrinterOffersAPdfFile_data()
{
    // The status is stored as an int. An empty chosen name is passed on as an empty path, what a
    // closed save dialog answers; "vecchio.pdf" is written beforehand with bytes that are not a
    // PDF, and "manca/elenco.pdf" lies in a folder that does not exist.
    QTest::addColumn<bool>("yes");       // the answer to the question
    QTest::addColumn<QString>("chosen"); // the file named in the save dialog (in the test's folder)
    QTest::addColumn<int>("status");

    const auto printed = int(PrintOutcome::Status::Printed);
    const auto cancelled = int(PrintOutcome::Status::Cancelled);
    QTest::newRow("saved as PDF") << true << u"elenco.pdf"_s << printed;
    QTest::newRow("an older file replaced") << true << u"vecchio.pdf"_s << printed;
    QTest::newRow("No answered") << false << QString() << cancelled;
    QTest::newRow("save dialog cancelled") << true << QString() << cancelled;
    QTest::newRow("folder missing") << true << u"manca/elenco.pdf"_s << int(PrintOutcome::Status::Failed);
}

// With no printer the job asks whether to save a PDF instead, then opens a save dialog; the
// scripted answers are queued in that order, the question's answer first and the file path second.
void tst_PrintPath::noPrinterOffersAPdfFile()
{
    QFETCH(bool, yes);
    QFETCH(QString, chosen);
    QFETCH(int, status);

    TestContext t;
    t.printers.none = true;
    t.clock.moment = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    const QString path = chosen.isEmpty() ? QString() : t.dir.filePath(chosen);
    const QByteArray older = "non un PDF";
    if (chosen == u"vecchio.pdf"_s) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
    }
    t.messages.answers.enqueue(yes);
    t.fileDialogs.answers.enqueue(path);
    auto document = ListDocument::create();

    const PrintOutcome outcome =
        printList(t.ctx, nullptr, *document, u"Elenco pass da riconsegnare"_s, threePageLines());
    QCOMPARE(int(outcome.status), status);
    QVERIFY(t.printers.requestedPageCounts.isEmpty()); // no print dialog without a printer
    QCOMPARE(t.messages.calls.size(), 1);
    QCOMPARE(t.messages.calls[0].kind, MessageCall::Question);
    QCOMPARE(t.messages.calls[0].text, u"Nessuna stampante installata. Si vuole salvare il documento come file PDF?"_s);
    if (!yes) {
        QVERIFY(t.fileDialogs.titles.isEmpty());
        return;
    }
    // The file is offered under the document's name.
    QCOMPARE(t.fileDialogs.suggestedNames, QStringList{u"Riepilogo dati.pdf"_s});
    QCOMPARE(t.fileDialogs.suffixes, QStringList{u"pdf"_s});
    QVERIFY(t.fileDialogs.filters.constFirst().contains(u"*.pdf"_s));
    // A file that cannot be written names its path in the error and leaves nothing behind.
    if (status == int(PrintOutcome::Status::Failed)) {
        QVERIFY2(outcome.error.contains(path), qPrintable(outcome.error));
        QVERIFY(!QFile::exists(path));
        return;
    }
    // A cancelled save dialog ends as Cancelled with no file to read.
    if (path.isEmpty())
        return;
    // Every page of the document, as the printer would have had it.
    QCOMPARE(PdfText::pageCount(path), 3);
    QCOMPARE(PdfText::title(path), u"Riepilogo dati"_s);
    QCOMPARE(printedPages(path), (QList<int>{1, 2, 3}));
    const QStringList pages = PdfText::pages(path);
    QVERIFY(pages.first().contains(u"Elenco pass da riconsegnare"_s));
    QVERIFY(pages.last().contains(u"Stampa eseguita in data 31/12/2024"_s));
    // Nothing left beside it: written to a temporary file, then put in place.
    QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{chosen});
}

void tst_PrintPath::longJobShowsProgressAndAnnullaStopsIt_data()
{
    // In the rows without a withdrawable platform the job writes to the context's PDF file, and a
    // cancelled job must leave no file there.
    QTest::addColumn<bool>("withdrawable"); // the platform can withdraw the job; otherwise a PDF file
    QTest::addColumn<int>("press");

    QTest::newRow("left to finish") << false << int(ProgressWatch::Press::Nothing);
    QTest::newRow("file: Annulla clicked") << false << int(ProgressWatch::Press::Click);
    QTest::newRow("file: Escape") << false << int(ProgressWatch::Press::Escape);
    QTest::newRow("withdrawable: Annulla clicked") << true << int(ProgressWatch::Press::Click);
    QTest::newRow("withdrawable: left to finish") << true << int(ProgressWatch::Press::Nothing);
}

// The watch is created before printList so its timer ticks inside the job's own event processing;
// the progress threshold is put back right after the job so later tests keep the normal delay.
void tst_PrintPath::longJobShowsProgressAndAnnullaStopsIt()
{
    QFETCH(bool, withdrawable);
    QFETCH(int, press);
    const auto pressed = ProgressWatch::Press(press);

    TestContext t;
    WithdrawablePrinters platform;
    if (withdrawable)
        t.ctx.printers = &platform;
    // Every job counts as long here: the window shows as soon as the first sheet is done.
    const int showAfter = std::exchange(PrintSeams::progressAfterMs, 0);
    auto document = ListDocument::create();
    PrintOutcome outcome;
    ProgressWatch watch(pressed);
    {
        outcome = printList(t.ctx, nullptr, *document, u"Elenco"_s, longLines(1100)); // 20 pages
    }
    PrintSeams::progressAfterMs = showAfter;

    QVERIFY(!watch.labels.isEmpty()); // the window showed
    QCOMPARE(watch.total, 20);
    QVERIFY2(watch.labels.first().startsWith(u"Stampa in corso: pagina "_s), qPrintable(watch.labels.first()));
    QVERIFY(watch.labels.first().endsWith(u" di 20."_s));
    QVERIFY(t.messages.calls.isEmpty());         // nothing said, whichever way the job ended
    QVERIFY(!QApplication::activeModalWidget()); // the window is gone
    if (pressed == ProgressWatch::Press::Nothing) {
        QVERIFY2(outcome.printed(), qPrintable(outcome.error));
        QCOMPARE(watch.pressedAt, -1);
        if (withdrawable)
            QCOMPARE(platform.engine.sheets, 20);
        else
            QCOMPARE(PdfText::pageCount(t.printers.pdfPath), 20);
        return;
    }
    // Stopped where Annulla was pressed, well before the end, and not reported as printed.
    QVERIFY(watch.pressedAt >= 1 && watch.pressedAt < 20);
    QCOMPARE(outcome.status, PrintOutcome::Status::Cancelled);
    QVERIFY(outcome.error.isEmpty());
    if (withdrawable) {
        QVERIFY(platform.engine.aborted); // the job withdrawn
        QVERIFY(platform.engine.ended);
        // The engine drew exactly the sheets counted when Annulla was pressed, none after it.
        QCOMPARE(platform.engine.sheets, watch.pressedAt);
    } else {
        QVERIFY(!QFile::exists(t.printers.pdfPath)); // no half file left
    }
}

// Three pages finish before the normal threshold, so the window never shows and the watch, though
// set to click, never presses anything; the job prints all three pages.
void tst_PrintPath::quickJobShowsNoProgressWindow()
{
    TestContext t;
    auto document = ListDocument::create();
    ProgressWatch watch(ProgressWatch::Press::Click);
    const PrintOutcome outcome = printList(t.ctx, nullptr, *document, u"Elenco"_s, threePageLines());
    QVERIFY2(outcome.printed(), qPrintable(outcome.error));
    QVERIFY(watch.labels.isEmpty());
    QCOMPARE(PdfText::pageCount(t.printers.pdfPath), 3);
}

QTEST_MAIN(tst_PrintPath)
#include "tst_PrintPath.moc"
