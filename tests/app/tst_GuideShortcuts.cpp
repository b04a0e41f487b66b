// The printed guide's page of shortcuts against the windows: every key a window of the program
// answers to is written in the guide, with the names of an Italian keyboard.

#include "app/WindowSet.h"
#include "shell/GuidePages.h"
#include "tests/support/ScriptedSeams.h"

#include <QShortcut>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_GuideShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void everyShortcutIsInTheGuide()
    {
        TestContext t;
        WindowSet set(t.ctx);
        QString page;
        for (const GuidePage& p : GuidePages::bookPages())
            if (p.title == u"Tasti rapidi"_s)
                page = p.text();
        QVERIFY(!page.isEmpty());

        int seen = 0;
        QStringList missing;
        for (QWidget* window : set.windows()) {
            for (const QShortcut* shortcut : window->findChildren<QShortcut*>()) {
                const QString keys = GuidePages::keyName(shortcut->key().toString(QKeySequence::PortableText));
                ++seen;
                if (!page.contains(keys + u' ') && !page.contains(keys + u','))
                    missing << window->objectName() + u": "_s + keys;
            }
        }
        // The windows do define shortcuts: a search that found none would prove nothing.
        QVERIFY(seen > 20);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u"; "_s)));
    }

    void keyNamesOfAnItalianKeyboard_data()
    {
        QTest::addColumn<QString>("portable");
        QTest::addColumn<QString>("written");
        QTest::newRow("letter") << u"Ctrl+N"_s << u"Ctrl+N"_s;
        QTest::newRow("pages") << u"PgUp"_s << u"Pag Su"_s;
        QTest::newRow("shift") << u"Ctrl+Shift+R"_s << u"Ctrl+Maiusc+R"_s;
        QTest::newRow("home, end") << u"Ctrl+Home"_s << u"Ctrl+Inizio"_s;
        QTest::newRow("return") << u"Ctrl+Return"_s << u"Ctrl+Invio"_s;
    }
    void keyNamesOfAnItalianKeyboard()
    {
        QFETCH(QString, portable);
        QFETCH(QString, written);
        QCOMPARE(GuidePages::keyName(portable), written);
    }
};

QTEST_MAIN(tst_GuideShortcuts)
#include "tst_GuideShortcuts.moc"
