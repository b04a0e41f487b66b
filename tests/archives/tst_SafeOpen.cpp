// A small file of the data folder or a settings file read whole: only a regular file is read, and
// what stands in its place instead (a link, a FIFO, a folder, a file too large) is named, never
// followed nor waited on.
#include "archives/SafeOpen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestSafeOpen : public QObject
{
    Q_OBJECT

private slots:
    // Each row names what stands at the path read and a phrase the error must contain; an empty
    // phrase means the read must succeed.
    void readSmallRegularFile_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("said"); // empty: read
        QTest::newRow("a regular file") << u"file"_s << QString();
        // Even a link to a regular file is refused rather than followed.
        QTest::newRow("a link to a regular file") << u"link"_s << u"è un collegamento simbolico"_s;
        QTest::newRow("a FIFO") << u"fifo"_s << u"non è un file regolare: è una pipe (FIFO)"_s;
        QTest::newRow("a folder") << u"folder"_s << u"non è un file regolare: è una cartella"_s;
        // The limit given to the read is 64 bytes, and this file holds 65, one beyond it.
        QTest::newRow("a file beyond the limit") << u"large"_s << u"è troppo grande"_s;
        QTest::newRow("nothing") << u"missing"_s << u"non esiste"_s;
    }

    void readSmallRegularFile()
    {
        QFETCH(QString, entry);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ingressario.conf"_s);
        // The target of the link and the source copied for "file"; the entry read is always at
        // path.
        const QString real = dir.filePath(u"real.conf"_s);
        const QByteArray content = "[Ingressario]\ncartella=/srv/dati\n";
        {
            QFile f(real);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
        }
        // "missing" matches no branch, so nothing is made at path.
        if (entry == u"file")
            QVERIFY(QFile::copy(real, path));
        else if (entry == u"link")
            QVERIFY(QFile::link(real, path));
        else if (entry == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (entry == u"folder")
            QVERIFY(QDir().mkdir(path));
        else if (entry == u"large") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(65, 'x')) == 65);
        }

        QString error;
        // Starts as Other, so the last check sees Missing only when the read sets it.
        SafeOpen::Kind kind = SafeOpen::Kind::Other;
        const std::optional<QByteArray> read = SafeOpen::readSmallRegularFile(path, 64, &error, &kind);
        if (said.isEmpty()) {
            QCOMPARE(read, std::optional<QByteArray>(content));
            QCOMPARE(kind, SafeOpen::Kind::Regular);
        } else {
            QVERIFY(!read);
            // The error must give both the reason and the path.
            QVERIFY2(error.contains(said) && error.contains(path), qPrintable(error));
        }
        // Missing is reported for the absent entry and for no other.
        QCOMPARE(kind == SafeOpen::Kind::Missing, entry == u"missing");
    }
};

QTEST_GUILESS_MAIN(TestSafeOpen)
#include "tst_SafeOpen.moc"
