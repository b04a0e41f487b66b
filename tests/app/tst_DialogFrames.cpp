// The frames of the fixed dialogs: a title and a single border, with no minimise, maximise or close
// box; and, since some window managers draw their own boxes whatever the hints say (openbox keeps
// its minimise and close buttons on every titled window), a fixed dialog minimised there comes
// back at once instead of vanishing with nothing on the desktop to bring it back.

#include "app/WindowSet.h"
#include "tests/support/ScriptedSeams.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestDialogFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_t = std::make_unique<TestContext>();
        m_set = std::make_unique<WindowSet>(m_t->ctx);
    }
    void cleanupTestCase()
    {
        m_set.reset();
        m_t.reset();
    }
    void fixedDialogFrame_data();
    void fixedDialogFrame();
    void restoredWindowKeepsItsFocusMark();

private:
    std::unique_ptr<TestContext> m_t;
    std::unique_ptr<WindowSet> m_set;
};

void TestDialogFrames::fixedDialogFrame_data()
{
    QTest::addColumn<QString>("window");
    // Every window that the design draws with a fixed single border and no title-bar buttons.
    for (const QString& name :
         {u"frmPassword"_s, u"frmCambiaPassword"_s, u"frmInfo"_s, u"frmSplash"_s, u"frmGuida"_s,
          u"frmTrovaSchedario_Chiavi"_s, u"frmStampaScheda_Chiave"_s, u"frmAllegaCartella"_s, u"frmRiepSmarrite"_s,
          u"frmRiepChiaviRitiro"_s, u"frmRiepChiaviRiconsegna"_s, u"frmRiepDaRiconsegnare"_s,
          u"frmStampaScheda_Ritiro"_s, u"frmStampaScheda_Riconsegna"_s, u"frmRiepilogo_Operazione"_s})
        QTest::newRow(qPrintable(name)) << name;
}

void TestDialogFrames::fixedDialogFrame()
{
    QFETCH(QString, window);
    QWidget* w = nullptr;
    for (QWidget* candidate : m_set->windows())
        if (candidate->objectName() == window)
            w = candidate;
    QVERIFY2(w, "not in the window set");

    const Qt::WindowFlags flags = w->windowFlags();
    QCOMPARE(w->windowType(), Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A fixed size, which also tells the window manager that there is nothing to maximise.
    QCOMPARE(w->minimumSize(), w->maximumSize());

    // Minimised by the window manager's own box: back on the desktop.
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
    QTRY_VERIFY(!(w->windowState() & Qt::WindowMinimized));
    QVERIFY(w->isVisible());
    w->hide();
}

// Minimised and restored, a window shows the focus as it did: the mark around the field that has
// the focus is still there (only closing a window takes its marks away).
void TestDialogFrames::restoredWindowKeepsItsFocusMark()
{
    QWidget* login = m_set->mainWindow();
    login->show();
    QVERIFY(QTest::qWaitForWindowActive(login));
    auto* field = login->findChild<QWidget*>(u"txtPassword"_s);
    auto* mark = login->findChild<QWidget*>(u"effPassword"_s);
    QVERIFY(field && mark);
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(mark->isVisible());

    login->setWindowState(login->windowState() | Qt::WindowMinimized);
    QTRY_VERIFY(!(login->windowState() & Qt::WindowMinimized));
    QTRY_VERIFY(login->isActiveWindow());
    QVERIFY(field->hasFocus());
    QVERIFY(mark->isVisible());
    login->hide();
}

QTEST_MAIN(TestDialogFrames)
#include "tst_DialogFrames.moc"
