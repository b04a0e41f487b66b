// The toolkit's dialogs that the program opens (the print dialog, the file dialogs to open and to
// save) speak Italian once the start-up has loaded its translations: no text of a label, button,
// group, tab, list item, column or tooltip is left with an English word of a known list in it.

#include "app/Startup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// Words of the toolkit's English that its dialogs show, none of which is also Italian.
const QStringList EnglishWords = {
    u"Pages"_s,   u"Double"_s,   u"Sided"_s,  u"Printing"_s,  u"binding"_s,   u"Off"_s,     u"Folder"_s,
    u"Print"_s,   u"Cancel"_s,   u"Copies"_s, u"Options"_s,   u"Back"_s,      u"Forward"_s, u"Parent"_s,
    u"Detail"_s,  u"View"_s,     u"Look"_s,   u"Save"_s,      u"Open"_s,      u"Name"_s,    u"Size"_s,
    u"Type"_s,    u"Modified"_s, u"Drive"_s,  u"Shortcut"_s,  u"Unknown"_s,   u"Preview"_s, u"Properties"_s,
    u"Collate"_s, u"Reverse"_s,  u"Color"_s,  u"Grayscale"_s, u"Selection"_s, u"Output"_s,  u"Settings"_s,
    u"Printer"_s, u"Location"_s, u"Create"_s, u"New"_s,       u"Directory"_s, u"Files"_s,   u"Current"_s,
};

// Every text of `root` that the operator reads, with the English words found in it.
QStringList englishTexts(QWidget* root)
{
    QStringList texts;
    for (auto* w : root->findChildren<QLabel*>())
        texts << w->text();
    for (auto* w : root->findChildren<QAbstractButton*>())
        texts << w->text() << w->toolTip();
    for (auto* w : root->findChildren<QGroupBox*>())
        texts << w->title();
    for (auto* w : root->findChildren<QTabWidget*>())
        for (int i = 0; i < w->count(); ++i)
            texts << w->tabText(i);
    for (auto* w : root->findChildren<QComboBox*>())
        for (int i = 0; i < w->count(); ++i)
            texts << w->itemText(i);
    for (auto* view : root->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!model)
            continue;
        for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
            texts << model->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
                texts << model->index(r, c, view->rootIndex()).data().toString();
        }
    }
    QStringList english;
    static const QRegularExpression nonLetters(u"[^\\p{L}]+"_s);
    for (QString text : std::as_const(texts)) {
        text.remove(u'&');
        const QStringList words = text.split(nonLetters, Qt::SkipEmptyParts);
        for (const QString& word : words)
            if (EnglishWords.contains(word))
                english << text;
    }
    english.removeDuplicates();
    return english;
}

} // namespace

class tst_DialogLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        static QTranslator translator;
        prepareApplication(translator);
    }

    void printDialog()
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                          QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintCollateCopies);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList english = englishTexts(&dialog);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
    }

    void fileDialog_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }

    void fileDialog()
    {
        QFETCH(bool, save);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"Moduli"_s));
        QFile file(dir.filePath(u"elenco.pdf"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // The toolkit's own dialog, which the program shows wherever the desktop offers none.
        QFileDialog dialog(nullptr, u"Salva"_s, dir.path(), u"Documenti PDF (*.pdf)"_s);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The folder's entries are read in the background: wait until the folder's kind is shown.
        auto* view = dialog.findChild<QAbstractItemView*>(u"treeView"_s);
        QVERIFY(view);
        QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) == 2);
        QTRY_VERIFY(!view->model()->index(0, 2, view->rootIndex()).data().toString().isEmpty());
        const QStringList english = englishTexts(&dialog);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(u" | "_s)));
    }
};

QTEST_MAIN(tst_DialogLanguage)
#include "tst_DialogLanguage.moc"
