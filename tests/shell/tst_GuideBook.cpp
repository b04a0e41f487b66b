// The user guide Guida.pdf: laid out from the guide texts and placed next to the executable by the build.

#include "shell/GuideBook.h"
#include "shell/GuidePages.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString& pdf)
{
    const QString info = run(u"pdfinfo"_s, {pdf});
    const QRegularExpressionMatch match = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class TestGuideBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyPageOfTheGuideIsInTheBook();
    void unwritableFileIsReported();
    void buildPlacesTheGuideNextToTheProgram();
};

void TestGuideBook::initTestCase()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
        QSKIP("poppler-utils (pdftotext, pdfinfo) are needed to read the guide back");
}

void TestGuideBook::everyPageOfTheGuideIsInTheBook()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"Guida.pdf"_s);
    QVERIFY(GuideBook::write(pdf));

    // Title page, then every section on pages of its own.
    const int pages = pageCount(pdf);
    const QList<GuidePage> book = GuidePages::bookPages();
    QVERIFY2(pages >= 1 + int(book.size()), qPrintable(QString::number(pages)));

    // The running text of the book: page furniture (running head, folio, the section title repeated
    // on its later pages) taken out, so that a paragraph that runs on to the next page reads whole.
    const QString raw = run(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    QVERIFY(!raw.isEmpty());
    QStringList titles;
    for (const GuidePage& page : book)
        titles << page.title;
    const QRegularExpression folio(u"^Pagina \\d+$"_s);
    QStringList running;
    int titleLines = 0;
    const QStringList pagesText = raw.split(u'\f');
    for (int i = 1; i < pagesText.size(); ++i) { // after the title page
        for (const QString& line : pagesText[i].split(u'\n')) {
            const QString trimmed = line.simplified();
            if (trimmed.isEmpty() || trimmed == u"Ingressario · Guida all'utilizzo del software"_s ||
                folio.match(trimmed).hasMatch())
                continue;
            if (titles.contains(trimmed)) {
                ++titleLines;
                continue;
            }
            running << trimmed;
        }
    }
    const QString text = running.join(u' ');
    QVERIFY(titleLines >= titles.size());
    const QString titlePage = pagesText.first().simplified();
    QVERIFY(titlePage.contains(u"Guida all'utilizzo del software"_s));
    QVERIFY(titlePage.contains(u"Indice"_s));
    for (const GuidePage& page : book) {
        QVERIFY2(titlePage.contains(page.title), qPrintable(page.title));
        // Every paragraph, word for word, and once only: the book repeats no page.
        for (const QString& paragraph : page.paragraphs)
            QVERIFY2(text.count(paragraph.simplified()) == 1, qPrintable(paragraph));
    }
    // Every work-area page of the guide window is in the book whole.
    for (GuideTopic topic : {GuideTopic::CardFile, GuideTopic::Export, GuideTopic::Operations, GuideTopic::History})
        for (const QString& paragraph : GuidePages::page(topic).paragraphs)
            QVERIFY2(text.count(paragraph.simplified()) == 1, qPrintable(paragraph));
    // What the window's pages left out, and no advice to copy the program's folder as a backup.
    for (const QString& told : {u"Annulla ritiro"_s, u"Invio"_s, u"XLSX"_s, u"cartella Backup"_s, u"Tasti rapidi"_s})
        QVERIFY2(text.contains(told), qPrintable(told));
    QVERIFY(!text.contains(u"Copiare la cartella è inoltre il modo più rapido"_s));
    // The buttons the text names are shown beside their names: the book holds their pictures.
    const QStringList images = run(u"pdfimages"_s, {u"-list"_s, pdf}).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(images.size() - 2 >= 12, qPrintable(images.join(u'\n')));
    // No two pages of the book hold the same text.
    QStringList seen;
    for (int i = 1; i < pagesText.size(); ++i) {
        QString body = pagesText[i].simplified();
        body.remove(QRegularExpression(u"Pagina \\d+$"_s));
        if (body.isEmpty())
            continue;
        QVERIFY2(!seen.contains(body), qPrintable(u"page "_s + QString::number(i + 1)));
        seen << body;
    }
}

void TestGuideBook::unwritableFileIsReported()
{
    QTemporaryDir dir;
    QVERIFY(!GuideBook::write(dir.filePath(u"manca/Guida.pdf"_s)));
}

void TestGuideBook::buildPlacesTheGuideNextToTheProgram()
{
    const QString placed = QStringLiteral(INGRESSARIO_BUILD_DIR) + u"/Guida.pdf"_s;
    QVERIFY2(QFileInfo::exists(placed), qPrintable(placed));
    const QString text = run(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, placed, u"-"_s}).simplified();
    QVERIFY(text.contains(GuidePages::page(GuideTopic::General).title));
    QVERIFY(text.contains(u"velocipedarium"_s));
}

QTEST_MAIN(TestGuideBook)
#include "tst_GuideBook.moc"
