// The login and change-password windows, driven as the operator drives them, over a password file
// in a fresh ProgramFolder.

#include "archives/Crypt.h"
#include "archives/IniText.h"
#include "shell/ArchiveMessages.h"
#include "shell/CambiaPassword.h"
#include "shell/Password.h"
#include "shell/SvgPicture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedSeams.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Each text is compared whole against what the scripted message seam recorded, so it must match
// the program's own message character for character, spaces and accents included.
const QString WrongPassword = u"Attenzione: password errata."_s;
// Shown when the stored value is present but cannot be decoded, as in the "pair beyond F" and
// "sign in a pair" rows, as opposed to a value that decodes and does not match.
const QString ReadFailure = u"Attenzione: si è verificato un errore durante la procedura di lettura della password. "
                            u"Si consiglia di reinstallare il software."_s;
const QString OldWrong = u"Attenzione: vecchia password errata."_s;
const QString NotConfirmed = u"Attenzione: la nuova password non è stata confermata correttamente. "
                             u"E' necessario reinserire entrambi i valori."_s;
const QString Done = u"Modifica della password completata con successo."_s;
// The same text covers both a write that fails and a stored value that cannot be read while
// changing: changeWriteFailureLeavesEverything and changeReadingFailure both expect it.
const QString ChangeFailure = u"Attenzione: si è verificato un errore durante la procedura di modifica della "
                              u"password. Si consiglia di reinstallare il software."_s;

// Returns a null array when the fixture cannot be opened, and a Run built from a null array writes
// no password file; changeRefused checks the result is not empty before relying on it.
QByteArray fixtureFile()
{
    QFile f(QStringLiteral(INGRESSARIO_FIXTURES "/unins000.dll"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The login and the change-password windows of one run, over a ProgramFolder holding `content`
// as its password file.
struct Run
{
    // Declared first because members are built in declaration order: the two windows and the spy
    // below take t.ctx and the window addresses, which must already exist.
    TestContext t;
    TfrmPassword login{t.ctx};
    TfrmCambiaPassword change{t.ctx};
    // Connected when the Run is built, so it counts every loggedIn of the run, including one after
    // a change of password or a retry.
    QSignalSpy loggedIn{&login, &TfrmPassword::loggedIn};

    // Both windows are put in the context before anything is shown; a null content leaves the
    // folder without a password file, which is how the "no file" row is made.
    explicit Run(const QByteArray& content)
    {
        t.ctx.frmPassword = &login;
        t.ctx.frmCambiaPassword = &change;
        if (!content.isNull())
            writeFile(content);
    }
    // Built from the context's program folder each time, so it follows any later change to
    // programFolder.
    QString path() const { return t.ctx.file(u"unins000.dll"_s); }
    // Opening write-only truncates any earlier file, so calling it again replaces the content
    // rather than adding to it.
    void writeFile(const QByteArray& content) const
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A file that cannot be opened reads as a null array, which then fails any comparison against
    // the bytes written.
    QByteArray file() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Waits for activation, not just exposure, because the tests then check which field has
    // keyboard focus.
    bool showLogin()
    {
        login.show();
        return QTest::qWaitForWindowActive(&login);
    }
    // Types into a field as the operator does; characters beyond ASCII one by one.
    static void type(QWidget* field, const QString& text)
    {
        // The character travels as the event's text with no key code, so a letter such as "È" or
        // "ω" that has no key of its own still arrives as typed input.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Opens the change-password window from the login window.
    bool openChange()
    {
        // Fails early if the login window never became active; after the click the login window
        // must be hidden and the change window shown and active in its place.
        if (!showLogin())
            return false;
        QTest::mouseClick(login.btnCambiaPassword, Qt::LeftButton);
        return change.isVisible() && !login.isVisible() && QTest::qWaitForWindowActive(&change);
    }
    // The fields are typed into, not set, so text is added to whatever they already hold.
    void fillChange(const QString& oldPassword, const QString& newPassword, const QString& confirmation)
    {
        type(change.txtPasswordOld, oldPassword);
        type(change.txtPasswordNew, newPassword);
        type(change.txtConferma, confirmation);
    }
};

// A minimal password file: one [Accesso] section with CRLF line ends and the Crypt encoding of the
// given text as Valore, the same encoding changeSucceedsAndKeepsTheRestOfTheFile expects after a
// change.
QByteArray withStored(const QString& password)
{
    return "[Accesso]\r\nValore=" + Crypt::encode(password).toLatin1() + "\r\n";
}

} // namespace

// Each slot builds its own Run, and so its own program folder, so no test sees the file another
// one wrote.
class TestPassword : public QObject
{
    Q_OBJECT
private slots:
    void login_data();
    void login();
    void okNeedsATypedPassword();
    void loginReadingFailure_data();
    void loginReadingFailure();
    void loginOnAFolderThatCannotBeSearched();
    void firstAccessFiles_data();
    void firstAccessFiles();
    void loginLooksAndOrder();

    void changeRefused_data();
    void changeRefused();
    void changeSucceedsAndKeepsTheRestOfTheFile();
    void changeAcceptsTheLongestAndLatinPasswords_data();
    void changeAcceptsTheLongestAndLatinPasswords();
    void changeWriteFailureLeavesEverything();
    void changeReadingFailure();
    void changeWindowFieldsAndEnterRing();
    void closingChangeBringsLoginBackEmpty();
};

// The rows show how the login compares: blanks around the typed text are dropped, blanks inside
// are kept, and case is ignored for plain letters.
void TestPassword::login_data()
{
    QTest::addColumn<QString>("stored"); // the chosen password, stored as a change stores it
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("admitted");

    const QString first = u"VELOCIPEDARIUM"_s;
    QTest::newRow("as given") << first << u"velocipedarium"_s << false << true;
    QTest::newRow("capitals, by Enter") << first << u"VELOCIPEDARIUM"_s << true << true;
    QTest::newRow("mixed case") << first << u"VeLoCiPeDaRiUm"_s << false << true;
    QTest::newRow("blanks around") << first << u"  velocipedarium  "_s << true << true;
    QTest::newRow("one letter short") << first << u"velocipedariu"_s << false << false;
    QTest::newRow("blank inside") << first << u"velociped arium"_s << true << false;
    // Against the stored "CAFFÈ", "caffÈ" is admitted but "caffè" is refused: plain letters are
    // compared without case, the accented one only as typed.
    QTest::newRow("accented as chosen") << u"CAFFÈ"_s << u"caffÈ"_s << false << true;
    QTest::newRow("accented, other case") << u"CAFFÈ"_s << u"caffè"_s << true << false;
}

void TestPassword::login()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(bool, admitted);

    Run run(withStored(stored));
    QVERIFY(run.showLogin());
    // The field has the focus as soon as the window is active, without a click.
    QVERIFY(run.login.txtPassword->hasFocus());
    Run::type(run.login.txtPassword, typed);
    QCOMPARE(run.login.txtPassword->text(), typed);
    // OK is reached either by Return in the field or by a mouse click on the button.
    if (byEnter)
        QTest::keyClick(run.login.txtPassword, Qt::Key_Return);
    else
        QTest::mouseClick(run.login.cmdOK, Qt::LeftButton);

    if (admitted) {
        QCOMPARE(run.loggedIn.count(), 1);
        QVERIFY(!run.login.isVisible());
        QVERIFY(run.t.messages.calls.isEmpty());
        // An admitted password is not cleared from the field when the window hides.
        QCOMPARE(run.login.txtPassword->text(), typed); // the typed text stays
    } else {
        QCOMPARE(run.loggedIn.count(), 0);
        QCOMPARE(run.t.messages.calls.size(), 1);
        QCOMPARE(run.t.messages.calls.first().kind, MessageCall::Plain);
        QCOMPARE(run.t.messages.lastText(), WrongPassword);
        QVERIFY(run.login.isVisible());
        // A refusal empties the field and gives it the focus, and the empty field disables OK
        // again.
        QCOMPARE(run.login.txtPassword->text(), QString());
        QVERIFY(run.login.txtPassword->hasFocus());
        QVERIFY(!run.login.cmdOK->isEnabled());
        // The operator tries again at once.
        Run::type(run.login.txtPassword, u"xyz"_s);
        QTest::keyClick(run.login.txtPassword, Qt::Key_Return);
        QCOMPARE(run.t.messages.calls.size(), 2);
    }
}

// OK is enabled only by a text that is not blank: three spaces leave it disabled and Return then
// does nothing at all, while one letter enables it and Backspace disables it again.
void TestPassword::okNeedsATypedPassword()
{
    Run run(withStored(u"VELOCIPEDARIUM"_s));
    QVERIFY(run.showLogin());
    QVERIFY(!run.login.cmdOK->isEnabled());
    QTest::keyClicks(run.login.txtPassword, u"   "_s);
    QVERIFY(!run.login.cmdOK->isEnabled());
    QTest::keyClick(run.login.txtPassword, Qt::Key_Return);
    QVERIFY(run.t.messages.calls.isEmpty());
    QCOMPARE(run.loggedIn.count(), 0);
    QTest::keyClicks(run.login.txtPassword, u"v"_s);
    QVERIFY(run.login.cmdOK->isEnabled());
    QTest::keyClick(run.login.txtPassword, Qt::Key_Backspace);
    QVERIFY(!run.login.cmdOK->isEnabled());
}

// The size column, when above zero, grows the written file to that size with nothing in it.
void TestPassword::loginReadingFailure_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("size"); // the file grown to this size with nothing in it; 0: as written

    QTest::newRow("pair beyond F") << QByteArray("[Accesso]\r\nValore=5A61ZZC7\r\n") << false << ReadFailure
                                   << qint64(0);
    QTest::newRow("sign in a pair") << QByteArray("[Accesso]\nValore=+1\n") << false << ReadFailure << qint64(0);
    // A file that is no password file at all is said to be unreadable, and why.
    QTest::newRow("file is a folder") << QByteArray() << true << u"non è un file regolare"_s << qint64(0);
    // A settings file of 1.5 GiB is none: it is not read at all.
    QTest::newRow("1.5 GiB") << withStored(u"VELOCIPEDARIUM"_s) << false << u"è troppo grande"_s << (qint64(3) << 29);
    // No file, or no entry, is no failure: the empty stored password matches nothing.
    QTest::newRow("no file") << QByteArray() << false << WrongPassword << qint64(0);
    // Only a Valore under the [Accesso] section counts; the same key under another section leaves
    // the stored password empty.
    QTest::newRow("other section only") << QByteArray("[Altro]\nValore=5A61\n") << false << WrongPassword << qint64(0);
}

void TestPassword::loginReadingFailure()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, asFolder);
    QFETCH(QString, message);
    QFETCH(qint64, size);

    Run run(content);
    // A folder created at the password file's own path; the row's content is null, so no file was
    // written there first.
    if (asFolder)
        QVERIFY(QDir().mkpath(run.path()));
    // Only the 1.5 GiB row grows the file, after its real content was written, so the content is
    // valid and only the size causes the refusal.
    if (size > 0) {
        QFile grown(run.path());
        QVERIFY(grown.resize(size)); // sparse: it takes no room
    }
    QVERIFY(run.showLogin());
    QTest::keyClicks(run.login.txtPassword, u"velocipedarium"_s);
    QTest::mouseClick(run.login.cmdOK, Qt::LeftButton);
    // A short text stands for the reason of a file that cannot be read, told after its name.
    if (!message.startsWith(u"Attenzione"_s)) {
        // The message names the full path of the file and the data folder to be checked, with the
        // reason text somewhere after the path.
        QCOMPARE(run.t.messages.calls.size(), 1);
        const QString text = run.t.messages.calls[0].text;
        QVERIFY2(text.startsWith(u"Attenzione: il file della password non è leggibile: "_s + run.path()),
                 qPrintable(text));
        QVERIFY2(text.contains(message), qPrintable(text));
        QVERIFY(text.contains(u"Controllare che la cartella dei dati "_s + run.t.ctx.programFolder));
    } else {
        // Rows whose message starts with "Attenzione" expect that text exactly and alone.
        QCOMPARE(run.t.messages.texts(), QStringList{message});
    }
    // A wrong password empties the field, as the login test shows, so the typed text is checked
    // only for the reading failures.
    QCOMPARE(run.loggedIn.count(), 0);
    QVERIFY(run.login.isVisible());
    // A reading failure leaves the window as it was, the typed text included.
    if (message != WrongPassword)
        QCOMPARE(run.login.txtPassword->text(), u"velocipedarium"_s);
}

// A folder whose entries cannot be looked up (not mounted for this user, a group not yet taken)
// hides the password file: that is said, naming the folder, never "password errata". Root may
// search any folder: a path through a plain file stands for it here.
void TestPassword::loginOnAFolderThatCannotBeSearched()
{
    // A plain file is made inside the program folder, then used as the folder itself, so looking
    // up the password file goes through a file and fails whoever runs the test.
    Run run(withStored(u"VELOCIPEDARIUM"_s));
    const QString blocked = run.t.ctx.programFolder + u"not a folder"_s;
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The trailing slash is kept because file paths are joined to programFolder directly, as the
    // expected text "blocked/unins000.dll" shows.
    run.t.ctx.programFolder = blocked + u'/';
    QVERIFY(run.showLogin());
    QTest::keyClicks(run.login.txtPassword, u"velocipedarium"_s);
    QTest::keyClick(run.login.txtPassword, Qt::Key_Return);
    QCOMPARE(run.t.messages.calls.size(), 1);
    const QString text = run.t.messages.calls[0].text;
    QVERIFY2(
        text.startsWith(u"Attenzione: il file della password non è leggibile: "_s + blocked + u"/unins000.dll: "_s),
        qPrintable(text));
    // The message names the folder with its trailing slash and asks to check that it is connected.
    QVERIFY(text.contains(u"Controllare che la cartella dei dati "_s + blocked + u"/ sia collegata"_s));
    QCOMPARE(run.loggedIn.count(), 0);
    // As with other reading failures, the typed text stays in the field.
    QCOMPARE(run.login.txtPassword->text(), u"velocipedarium"_s);
}

// Both files must admit the same first password; the fixture also carries CRLF line ends, comments
// and other sections that the reader must skip.
void TestPassword::firstAccessFiles_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("placed by the build") << QStringLiteral(INGRESSARIO_BUILD_DIR "/unins000.dll");
    QTest::newRow("with CRLF, comments and other sections") << QStringLiteral(INGRESSARIO_FIXTURES "/unins000.dll");
}

void TestPassword::firstAccessFiles()
{
    QFETCH(QString, source);
    QFile f(source);
    // Only the build row is skipped when its file is absent; a missing fixture fails at the open
    // below.
    if (!f.exists() && source.startsWith(QStringLiteral(INGRESSARIO_BUILD_DIR)))
        QSKIP("the build has not placed the password file (target first_access_password)");
    QVERIFY(f.open(QIODevice::ReadOnly));
    Run run(f.readAll());
    QVERIFY(run.showLogin());
    // Typed in mixed case on purpose, since case is ignored for plain letters.
    QTest::keyClicks(run.login.txtPassword, u"VelocipedariuM"_s);
    QTest::keyClick(run.login.txtPassword, Qt::Key_Return);
    QCOMPARE(run.t.messages.calls.size(), 0);
    QCOMPARE(run.loggedIn.count(), 1);
}

// The window has no close, minimise or maximise hints in its flags.
void TestPassword::loginLooksAndOrder()
{
    Run run(withStored(u"VELOCIPEDARIUM"_s));
    TfrmPassword& w = run.login;
    QCOMPARE(w.windowTitle(), u" Ingressario - Accesso"_s);
    QVERIFY(
        !(w.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(w.lblRigo05->text(), u"Immetti la password e premi OK."_s);
    QCOMPARE(w.txtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(w.cmdOK->text(), u"OK"_s);
    QCOMPARE(w.cmdEsci->text(), u"Esci"_s);
    QCOMPARE(w.btnCambiaPassword->text(), u"Cambia password"_s);
    for (const char* name : {"imgLogo", "effPassword", "panContainer", "shpSfondo", "shpTitolo"})
        QVERIFY2(w.findChild<QWidget*>(QLatin1StringView(name)), name);
    // The logo carries an accessible name so that a screen reader has something to say for it.
    QVERIFY(!w.imgLogo->accessibleName().isEmpty());

    QVERIFY(run.showLogin());
    // The mark beside the field shows while the field has the focus; the Tab at the end moves the
    // focus away and hides it.
    QWidget* mark = w.findChild<QWidget*>(u"effPassword"_s);
    QVERIFY(mark->isVisible());
    // Tab order: field, OK, Esci, Cambia password (OK is skipped while disabled).
    QTest::keyClicks(w.txtPassword, u"x"_s);
    QList<QWidget*> order{w.txtPassword};
    // Four Tabs from the field: after Cambia password the focus goes back round to the field.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    QCOMPARE(order, (QList<QWidget*>{w.txtPassword, w.cmdOK, w.cmdEsci, w.btnCambiaPassword, w.txtPassword}));
    QTest::keyClick(w.txtPassword, Qt::Key_Tab);
    QVERIFY(!mark->isVisible());
}

// The emptied column lists the cleared fields among "Old", "New" and "Conferma", separated by
// spaces, and the first one listed is expected to have the focus.
void TestPassword::changeRefused_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");  // empty: the refusal is told by a message of its own
    QTest::addColumn<QString>("emptied");  // the fields emptied, the first of them focused
    QTest::addColumn<QString>("mentions"); // a text the refusal message must contain

    // A wrong old password clears only the old field, leaving the new one and its confirmation.
    QTest::newRow("old wrong") << u"velocipedari"_s << u"nuova"_s << u"nuova"_s << OldWrong << u"Old"_s << QString();
    QTest::newRow("not confirmed") << u"velocipedarium"_s << u"nuova1"_s << u"nuova2"_s << NotConfirmed
                                   << u"New Conferma"_s << QString();
    // The old password is matched whatever its case, but the new one and its confirmation must
    // agree exactly: "Nuova" and "nuova" are refused.
    QTest::newRow("case-only difference")
        << u"VELOCIPEDARIUM"_s << u"Nuova"_s << u"nuova"_s << NotConfirmed << u"New Conferma"_s << QString();
    // 256 characters is one past the longest accepted, and the refusal must mention "255".
    const QString tooLong(256, u'a');
    QTest::newRow("256 characters") << u"velocipedarium"_s << tooLong << tooLong << QString() << u"New Conferma"_s
                                    << u"255"_s;
    // The euro sign and a Greek letter are refused and quoted in the message, while the Latin-1
    // signs of changeAcceptsTheLongestAndLatinPasswords are taken.
    QTest::newRow("euro sign") << u"velocipedarium"_s << u"prezzo€"_s << u"prezzo€"_s << QString() << u"New Conferma"_s
                               << u"\"€\""_s;
    QTest::newRow("Greek letter") << u"velocipedarium"_s << u"ωmega"_s << u"ωmega"_s << QString() << u"New Conferma"_s
                                  << u"\"ω\""_s;
}

void TestPassword::changeRefused()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(QString, emptied);
    QFETCH(QString, mentions);

    // The fixture's bytes are kept so the last check can prove the file was not touched at all.
    const QByteArray before = fixtureFile();
    QVERIFY(!before.isEmpty());
    Run run(before);
    QVERIFY(run.openChange());
    run.fillChange(oldPassword, newPassword, confirmation);
    // With all three fields filled, OK must be enabled for the refusal to come from the check
    // itself.
    QVERIFY(run.change.cmdOK->isEnabled());
    QTest::mouseClick(run.change.cmdOK, Qt::LeftButton);

    QCOMPARE(run.t.messages.calls.size(), 1);
    QCOMPARE(run.t.messages.calls.first().kind, MessageCall::Plain);
    const QString shown = run.t.messages.lastText();
    if (!message.isEmpty()) {
        QCOMPARE(shown, message);
    } else {
        QVERIFY2(shown.startsWith(u"Attenzione: "_s), qPrintable(shown));
        QVERIFY2(shown.contains(mentions), qPrintable(shown));
        QVERIFY(shown.contains(u"\n\r\n\r"_s));
    }
    const QStringList cleared = emptied.split(u' ');
    QCOMPARE(run.change.txtPasswordOld->text().isEmpty(), cleared.contains(u"Old"_s));
    QCOMPARE(run.change.txtPasswordNew->text().isEmpty(), cleared.contains(u"New"_s));
    QCOMPARE(run.change.txtConferma->text().isEmpty(), cleared.contains(u"Conferma"_s));
    // The focus goes to the first emptied field: the old one when it was cleared, otherwise the
    // new one.
    QLineEdit* focused = cleared.first() == u"Old"_s ? run.change.txtPasswordOld : run.change.txtPasswordNew;
    QVERIFY(focused->hasFocus());
    QVERIFY(run.change.isVisible());
    QCOMPARE(run.file(), before);
}

void TestPassword::changeSucceedsAndKeepsTheRestOfTheFile()
{
    const QByteArray before = fixtureFile();
    Run run(before);
    QVERIFY(run.openChange());
    // The old password is typed with blanks around and in mixed case, yet it is accepted.
    run.fillChange(u" Velocipedarium "_s, u"Segreta-1"_s, u"Segreta-1"_s);
    QTest::mouseClick(run.change.cmdOK, Qt::LeftButton);
    QCOMPARE(run.t.messages.texts(), QStringList{Done});

    // Only the value changed, to the capitals of the new password; every other byte is as it was.
    const QByteArray oldValue = Crypt::encode(u"VELOCIPEDARIUM"_s).toLatin1();
    // The new value is the encoding of the capitals, "SEGRETA-1", not of the text as typed.
    const QByteArray newValue = Crypt::encode(u"SEGRETA-1"_s).toLatin1();
    // Guards the replacement below: without the old value and its CRLF in the fixture, the
    // expected bytes would just equal the fixture.
    QVERIFY(before.contains(QByteArray("Valore=" + oldValue + "\r\n")));
    QByteArray expected = before;
    expected.replace(QByteArray("Valore=" + oldValue), QByteArray("Valore=" + newValue));
    QCOMPARE(run.file(), expected);

    // Back to the login window, its field empty and focused.
    QVERIFY(!run.change.isVisible());
    QVERIFY(run.login.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&run.login));
    QCOMPARE(run.login.txtPassword->text(), QString());
    QVERIFY(run.login.txtPassword->hasFocus());

    // The old password no longer opens; the new one does, in any case.
    QTest::keyClicks(run.login.txtPassword, u"velocipedarium"_s);
    QTest::keyClick(run.login.txtPassword, Qt::Key_Return);
    // After the change the old password is refused like any wrong one.
    QCOMPARE(run.t.messages.lastText(), WrongPassword);
    QTest::keyClicks(run.login.txtPassword, u"segreta-1"_s);
    QTest::keyClick(run.login.txtPassword, Qt::Key_Return);
    QCOMPARE(run.loggedIn.count(), 1);
    // Two messages in all: the confirmation of the change and the refusal of the old password; a
    // successful login adds none.
    QCOMPARE(run.t.messages.calls.size(), 2);
}

void TestPassword::changeAcceptsTheLongestAndLatinPasswords_data()
{
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("login");
    // 255 characters is the longest new password taken; logging in with its capitals shows case is
    // ignored after a change too.
    QTest::newRow("255 characters") << QString(255, u'z') << QString(255, u'Z');
    // Stored from "perché-così", it is then matched by "PERCHé-COSì": the plain letters in
    // capitals, the accented ones as typed.
    QTest::newRow("accented letters") << u"perché-così"_s << u"PERCHé-COSì"_s;
    QTest::newRow("Latin-1 signs") << u"£§°ÿ"_s << u"£§°ÿ"_s;
}

void TestPassword::changeAcceptsTheLongestAndLatinPasswords()
{
    QFETCH(QString, newPassword);
    QFETCH(QString, login);
    Run run(withStored(u"VELOCIPEDARIUM"_s));
    QVERIFY(run.openChange());
    run.fillChange(u"velocipedarium"_s, newPassword, newPassword);
    QTest::mouseClick(run.change.cmdOK, Qt::LeftButton);
    QCOMPARE(run.t.messages.texts(), QStringList{Done});
    QVERIFY(run.login.isVisible());
    Run::type(run.login.txtPassword, login);
    QTest::keyClick(run.login.txtPassword, Qt::Key_Return);
    // The only message is the confirmation of the change; the login that follows adds none.
    QCOMPARE(run.t.messages.calls.size(), 1);
    QCOMPARE(run.loggedIn.count(), 1);
}

void TestPassword::changeWriteFailureLeavesEverything()
{
#ifndef Q_OS_UNIX
    QSKIP("the file size limit is a Unix resource limit");
#else
    // Permission bits do not stop root, so the write is stopped by a file size limit of zero:
    // every byte written fails, reading is untouched.
    const QByteArray before = fixtureFile();
    Run run(before);
    QVERIFY(run.openChange());
    run.fillChange(u"velocipedarium"_s, u"nuova"_s, u"nuova"_s);

    {
        // The limit lasts only for this block, so the test's own checks and cleanup can write
        // again once it ends; isActive shows the limit was really set.
        FileSizeLimit full(0);
        QVERIFY(full.isActive());
        QTest::mouseClick(run.change.cmdOK, Qt::LeftButton);
    }

    QCOMPARE(run.t.messages.texts(), QStringList{ChangeFailure});
    // The file keeps every byte and the three fields keep their text, so the operator can simply
    // try again.
    QCOMPARE(run.file(), before);
    QVERIFY(run.change.isVisible());
    QCOMPARE(run.change.txtPasswordOld->text(), u"velocipedarium"_s);
    QCOMPARE(run.change.txtPasswordNew->text(), u"nuova"_s);
    QCOMPARE(run.change.txtConferma->text(), u"nuova"_s);
    // No temporary file is left beside it.
    QCOMPARE(QDir(run.t.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"unins000.dll"_s});
#endif
}

void TestPassword::changeReadingFailure()
{
    // A stored value that cannot be decoded makes the change fail with ChangeFailure rather than
    // "vecchia password errata", and nothing is written.
    Run run(QByteArray("[Accesso]\r\nValore=GG00\r\n"));
    QVERIFY(run.openChange());
    run.fillChange(u"velocipedarium"_s, u"nuova"_s, u"nuova"_s);
    QTest::mouseClick(run.change.cmdOK, Qt::LeftButton);
    QCOMPARE(run.t.messages.texts(), QStringList{ChangeFailure});
    QCOMPARE(run.file(), QByteArray("[Accesso]\r\nValore=GG00\r\n"));
    QCOMPARE(run.change.txtPasswordOld->text(), u"velocipedarium"_s);
    QVERIFY(run.change.isVisible());
}

void TestPassword::changeWindowFieldsAndEnterRing()
{
    Run run(withStored(u"VELOCIPEDARIUM"_s));
    TfrmCambiaPassword& w = run.change;
    QCOMPARE(w.windowTitle(), u" Cambia password"_s);
    QVERIFY(
        !(w.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(w.lblRigo05->text(), u"Vecchia password:"_s);
    QCOMPARE(w.lblRigo06->text(), u"Nuova password:"_s);
    QCOMPARE(w.lblRigo07->text(), u"Conferma nuova password:"_s);
    QCOMPARE(w.cmdEsci->text(), u"Chiudi"_s);
    for (QLineEdit* e : {w.txtPasswordOld, w.txtPasswordNew, w.txtConferma})
        QCOMPARE(e->echoMode(), QLineEdit::Password);

    // Whatever was left in the fields, showing the window empties them.
    w.txtPasswordOld->setText(u"resto"_s);
    // Text set before opening is gone once the window is shown, and the empty fields leave OK
    // disabled.
    QVERIFY(run.openChange());
    QCOMPARE(w.txtPasswordOld->text(), QString());
    QVERIFY(w.txtPasswordOld->hasFocus());
    QVERIFY(!w.cmdOK->isEnabled());

    // One mark per field, in the fields' order; the visible one follows the focused field.
    QList<QWidget*> marks;
    for (const char* name : {"effPasswordOld", "effPasswordNew", "effConferma"})
        marks << w.findChild<QWidget*>(QLatin1StringView(name));
    auto visibleMarks = [&] {
        QList<QWidget*> out;
        for (QWidget* m : marks)
            if (m->isVisible())
                out << m;
        return out;
    };
    QCOMPARE(visibleMarks(), QList<QWidget*>{marks.at(0)});

    // Enter goes round the three fields and never runs OK.
    run.fillChange(u"a"_s, u"b"_s, u"  "_s);
    // A confirmation of two blanks counts as empty, so OK stays disabled.
    QVERIFY(!w.cmdOK->isEnabled());
    // Adding "b" makes the confirmation "  b", which is no longer blank, so OK is enabled.
    Run::type(w.txtConferma, u"b"_s);
    QVERIFY(w.cmdOK->isEnabled());
    w.txtPasswordOld->setFocus();
    // Starting from the old field, each Return moves the focus one field on; the visible mark is
    // index (i + 1) % 3, so i = 0 shows the mark of the new field and i = 2 wraps to 0, the old
    // one.
    const QList<QLineEdit*> ring{w.txtPasswordNew, w.txtConferma, w.txtPasswordOld, w.txtPasswordNew};
    for (int i = 0; i < ring.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ring.at(i));
        QCOMPARE(visibleMarks(), QList<QWidget*>{marks.at((i + 1) % 3)});
    }
    // No message, although OK was enabled during the ring: Return never ran it.
    QVERIFY(run.t.messages.calls.isEmpty());
    QVERIFY(w.isVisible());

    // Tab order: the three fields, then Chiudi, then OK.
    w.txtConferma->setFocus();
    QTest::keyClick(w.txtConferma, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.cmdEsci);
    // While a button has the focus, no field mark is shown.
    QVERIFY(visibleMarks().isEmpty());
    QTest::keyClick(w.cmdEsci, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.cmdOK);
}

// Leaving the change window by Chiudi brings the login back with the earlier "abc" gone, OK
// disabled and no message shown.
void TestPassword::closingChangeBringsLoginBackEmpty()
{
    Run run(withStored(u"VELOCIPEDARIUM"_s));
    QVERIFY(run.showLogin());
    QTest::keyClicks(run.login.txtPassword, u"abc"_s);
    QTest::mouseClick(run.login.btnCambiaPassword, Qt::LeftButton);
    QVERIFY(run.change.isVisible());
    QVERIFY(!run.login.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&run.change));
    QTest::keyClicks(run.change.txtPasswordOld, u"velocipedarium"_s);

    QTest::mouseClick(run.change.cmdEsci, Qt::LeftButton);
    QVERIFY(!run.change.isVisible());
    QVERIFY(run.login.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&run.login));
    QCOMPARE(run.login.txtPassword->text(), QString());
    QVERIFY(run.login.txtPassword->hasFocus());
    QVERIFY(!run.login.cmdOK->isEnabled());
    QVERIFY(run.t.messages.calls.isEmpty());
}

// Builds the QApplication the windows need, then runs the slots in declaration order.
QTEST_MAIN(TestPassword)
#include "tst_Password.moc"
