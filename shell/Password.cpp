/*
 * The login window: a title band with a padlock picture over a body holding a masked password
 * field, the OK, Esci and change-password buttons, and a line for background activity. OK is
 * enabled only while the field holds more than blanks. Pressing OK reads the stored text through
 * PasswordStore, decodes it with Crypt, and compares it with the typed password in capitals. A
 * match shows the launcher, hides this window and emits loggedIn. The change-password button shows
 * that window and hides this one, and that window's closing brings this one back through comeBack.
 */
#include "shell/Password.h"

#include "archives/Crypt.h"
#include "archives/PasswordStore.h"
#include "archives/Win1252.h"
#include "shell/AppContext.h"
#include "shell/ArchiveMessages.h"
#include "shell/CambiaPassword.h"
#include "shell/CommonParts.h"
#include "shell/Look.h"
#include "shell/Navigation.h"
#include "shell/ScreenKit.h"
#include "shell/SvgPicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString WrongPassword = u"Attenzione: password errata."_s;
const QString ReadFailure = u"Attenzione: si è verificato un errore durante la procedura di lettura della password. "
                            u"Si consiglia di reinstallare il software."_s;

} // namespace

QString TfrmPassword::typedForm(const QString& typed)
{
    // Only ASCII a to z move up by 32 to A to Z, after trimming; for example " pässo " becomes
    // "PäSSO", with the ä unchanged.
    QString out = Win1252::trimmed(typed).toString();
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

TfrmPassword::TfrmPassword(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    ScreenKit::name(this, u"frmPassword"_s, u"Ingressario - Accesso"_s);
    Look::applyStyleSheet(this);
    setWindowTitle(u" Ingressario - Accesso"_s);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    panContainer = ScreenKit::named(new QWidget(this), u"panContainer"_s, u"Accesso"_s);
    root->addWidget(panContainer);
    auto* column = new QVBoxLayout(panContainer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The title band with the padlock picture.
    imgLogo = ScreenKit::named(new SvgPicture(u"lucchetto_accesso"_s), u"imgLogo"_s,
                               u"Password. Proteggi l'accesso all'app con una password di tua scelta. "
                               u"Per il primo accesso usa la password velocipedarium."_s);
    shpTitolo = CommonParts::newTitleBand(panContainer, imgLogo, QMargins(18, 14, 18, 12));
    column->addWidget(shpTitolo);

    // The body with the field and the buttons.
    shpSfondo = ScreenKit::named(new QWidget(panContainer), u"shpSfondo"_s, u"Sfondo"_s);
    shpSfondo->setAttribute(Qt::WA_StyledBackground);
    auto* body = new QVBoxLayout(shpSfondo);
    body->setContentsMargins(28, 20, 28, 18);
    body->setSpacing(10);

    lblRigo05 = ScreenKit::named(new QLabel(u"Immetti la password e premi OK."_s, shpSfondo), u"lblRigo05"_s);
    lblRigo05->setFont(Look::font(Look::FontRole::Prompt));
    body->addWidget(lblRigo05);

    txtPassword = ScreenKit::named(new QLineEdit(shpSfondo), u"txtPassword"_s, u"Password"_s);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setFont(Look::font(Look::FontRole::Entry));
    txtPassword->setMinimumHeight(30);
    lblRigo05->setBuddy(txtPassword);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(4, 2, 4, 6); // room for the focus mark around the field
    fieldRow->addWidget(txtPassword);
    body->addLayout(fieldRow);

    btnCambiaPassword = ScreenKit::newButton(u"Cambia password"_s, u"btnCambiaPassword"_s, shpSfondo);
    cmdOK = ScreenKit::newButton(u"OK"_s, u"cmdOK"_s, shpSfondo);
    cmdEsci = ScreenKit::newButton(u"Esci"_s, u"cmdEsci"_s, shpSfondo);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(btnCambiaPassword);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdEsci);
    for (QPushButton* b : {btnCambiaPassword, cmdOK, cmdEsci})
        b->setMinimumSize(96, 30);
    body->addSpacing(6);
    body->addLayout(buttons);
    lblAttivita = ScreenKit::named(new QLabel(shpSfondo), u"lblAttivita"_s, u"Attività in corso"_s);
    // Its room is kept when it is empty: a line that comes and goes would move the buttons under
    // the operator's pointer.
    lblAttivita->setMinimumHeight(lblAttivita->fontMetrics().height());
    body->addWidget(lblAttivita);
    column->addWidget(shpSfondo);

    // The field starts empty, so OK starts disabled; txtPasswordChange enables it once something
    // other than blanks is typed.
    cmdOK->setEnabled(false);
    // The chain puts the field first, then OK, Esci and finally the change-password button.
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    setTabOrder(cmdEsci, btnCambiaPassword);
    new ScreenKit::FocusMarks(this, {{txtPassword, u"effPassword"_s}});

    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    // Enter with a password runs OK; with blanks only it does nothing.
    connect(txtPassword, &QLineEdit::returnPressed, this, [this] {
        if (cmdOK->isEnabled())
            cmdOKClick();
    });
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);

    ScreenKit::makeFixedDialogFrame(this);
}

void TfrmPassword::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is sized and centred on its first show only, so a later show through comeBack
    // finds it where the operator left it.
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        ScreenKit::centreOnScreen(this);
    }
    // Every show, the first or a later one, brings the window forward and puts the focus in the
    // password field.
    activateWindow();
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::showActivity(const QString& text)
{
    lblAttivita->setText(text);
    lblAttivita->setAccessibleDescription(text);
}

void TfrmPassword::txtPasswordChange()
{
    // Blanks alone count as empty, which matches the Enter handler's check on cmdOK.
    cmdOK->setEnabled(!Win1252::trimmed(txtPassword->text()).isEmpty());
}

void TfrmPassword::cmdOKClick()
{
    QString why;
    // A store that cannot be read fills `why`, and the message names the program folder with the
    // platform's separators.
    const std::optional<QString> stored = PasswordStore(m_ctx.programFolder).readStoredText(&why);
    if (!stored) {
        m_ctx.messages->plain(this,
                              ArchiveMessages::passwordUnreadable(QDir::toNativeSeparators(m_ctx.programFolder), why));
        return;
    }
    // A stored text that cannot be decoded gets its own message, which advises reinstalling the
    // software.
    const std::optional<QString> current = Crypt::decode(*stored);
    if (!current) {
        m_ctx.messages->plain(this, ReadFailure);
        return;
    }
    // The stored password is always in capitals; an empty one can never match, since OK needs a
    // typed password.
    if (typedForm(txtPassword->text()) == Win1252::trimmed(*current)) {
        // The launcher shows before this window hides, so some window stays visible, just as in
        // btnCambiaPasswordClick.
        Navigation::showLauncher(m_ctx);
        hide();
        emit loggedIn();
        return;
    }
    m_ctx.messages->plain(this, WrongPassword);
    // After a wrong password the field is cleared; its textChanged disables OK again before the
    // focus returns to it.
    txtPassword->clear();
    ScreenKit::moveFocus(txtPassword);
}

void TfrmPassword::cmdEsciClick()
{
    // quit ends the event loop even while other top-level windows are still open.
    close();
    QCoreApplication::quit();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    // The change-password window comes first, so that the application always has a visible window.
    if (TfrmCambiaPassword* change = m_ctx.frmCambiaPassword) {
        // UniqueConnection keeps a second click from connecting comeBack again, which would run it
        // twice when the window closes.
        connect(change, &TfrmCambiaPassword::closing, this, &TfrmPassword::comeBack, Qt::UniqueConnection);
        change->show();
        hide();
    }
}

void TfrmPassword::comeBack()
{
    // Clearing disables OK through textChanged, and show then runs showEvent, which focuses the
    // field again but does not re-centre the window.
    txtPassword->clear();
    show();
    activateWindow();
    txtPassword->setFocus(Qt::OtherFocusReason);
}
