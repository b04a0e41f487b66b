#pragma once

// The walk through every window of the program as an operator opens them: the login and the
// change of password, the launcher and its companions, the card editor and each of its companions,
// the withdrawal and return screens before and after a pass is picked (with their lists and forms),
// the return summary, the history's windows. Each window is handed to a check while it shows, a
// modal one while its own loop runs. The window tests that look at every window (the fit to the
// screen, the contrast under a dark palette) share it.

#include "app/WindowSet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace WindowTour {

// Places the fixtures the walk reads in `ctx`'s data folder: the cards it picks, the history it
// shows, the password, an empty attachments folder.
inline void placeFixtures(const AppContext& ctx)
{
    for (const char* file : {"Schedario_Pass.pro", "Storico_Operazioni.pro", "unins000.dll"}) {
        const QString name = QString::fromLatin1(file);
        QVERIFY(QFile::copy(QStringLiteral(INGRESSARIO_FIXTURES "/") + name, ctx.file(name)));
        QFile::setPermissions(ctx.file(name), QFile::ReadOwner | QFile::WriteOwner);
    }
    QVERIFY(QDir(ctx.programFolder).mkpath(QStringLiteral("Documenti_Allegati")));
}

// Lets the posted events (layouts, shows, paints) run.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}

// The visible top-level window of that name, if any.
inline QWidget* topLevel(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

inline QWidget* child(QWidget* window, const QString& name)
{
    QWidget* found = window ? window->findChild<QWidget*>(name) : nullptr;
    if (!found)
        qFatal("%s has no %s", window ? qPrintable(window->objectName()) : "(no window)", qPrintable(name));
    return found;
}

inline void click(QWidget* window, const QString& name)
{
    QTest::mouseClick(child(window, name), Qt::LeftButton);
}

// Checks one window as it shows now; `shot` names a second look at a window already checked (the
// search's results, a screen with a pass picked), empty for the first.
using Check = std::function<void(QWidget* window, const QString& shot)>;

// Runs `open`, which brings up the modal window `name`, checks it while its loop runs (and runs
// `inside` on it), and closes it; false when it did not open.
inline bool checkModal(const QString& name, const std::function<void()>& open, const Check& check,
                       const std::function<void(QWidget*)>& inside = {})
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = topLevel(name);
        if (!window)
            return;
        poll.stop();
        seen = true;
        check(window, QString());
        if (inside)
            inside(window);
        if (window->isVisible())
            window->close();
    });
    poll.start();
    open();
    return seen;
}

// Walks the window set, checking each window; the windows that did not open, by name.
inline QStringList walk(WindowSet& windows, const Check& check)
{
    QStringList missing;
    const auto modal = [&](const QString& name, const std::function<void()>& open,
                           const std::function<void(QWidget*)>& inside = {}) {
        if (!checkModal(name, open, check, inside))
            missing << name;
    };
    const auto shown = [&](QWidget* window, const QString& name, const QString& shot = QString()) {
        if (window)
            check(window, shot);
        else
            missing << name;
    };
    const auto pickFirst = [](QWidget* list) {
        auto* lines = qobject_cast<QAbstractItemView*>(child(list, QStringLiteral("lstRecords")));
        const QRect r = lines->visualRect(lines->model()->index(0, 0));
        QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, QPoint(30, r.center().y()));
    };

    QWidget* login = windows.mainWindow();
    login->show();
    shown(login, login->objectName());
    click(login, QStringLiteral("btnCambiaPassword"));
    QWidget* change = topLevel(QStringLiteral("frmCambiaPassword"));
    shown(change, QStringLiteral("frmCambiaPassword"));
    if (change)
        change->close();
    login->hide();

    QWidget* launcher = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmAvvio"))
            launcher = w;
    if (!launcher)
        return missing << QStringLiteral("frmAvvio");
    launcher->show();
    shown(launcher, QStringLiteral("frmAvvio"));
    modal(QStringLiteral("frmInfo"), [&] { click(launcher, QStringLiteral("imgInfo")); });
    modal(QStringLiteral("frmSplash"), [&] { click(launcher, QStringLiteral("imgSplash")); });
    modal(QStringLiteral("frmGuida"), [&] { click(launcher, QStringLiteral("imgGuida")); });

    click(launcher, QStringLiteral("btnApp01"));
    QWidget* cards = topLevel(QStringLiteral("frmSchedario_Chiavi"));
    if (!cards)
        return missing << QStringLiteral("frmSchedario_Chiavi");
    shown(cards, cards->objectName());
    modal(
        QStringLiteral("frmTrovaSchedario_Chiavi"), [&] { click(cards, QStringLiteral("cmdTrova")); },
        [&](QWidget* w) {
            click(w, QStringLiteral("btnCerca"));
            check(w, QStringLiteral("frmTrovaSchedario_Chiavi-results"));
        });
    modal(QStringLiteral("frmAllegaCartella"), [&] { click(cards, QStringLiteral("cmdFile")); });
    modal(QStringLiteral("frmStampaScheda_Chiave"), [&] { click(cards, QStringLiteral("cmdStampa")); });
    modal(QStringLiteral("frmExpChiavi"), [&] { click(cards, QStringLiteral("cmdEsporta")); });
    modal(QStringLiteral("frmRiepSmarrite"), [&] { click(cards, QStringLiteral("cmdSmarrite")); });
    cards->close();

    click(launcher, QStringLiteral("btnApp02"));
    QWidget* chooser = topLevel(QStringLiteral("frmMenuOperazioni"));
    if (!chooser)
        return missing << QStringLiteral("frmMenuOperazioni");
    shown(chooser, chooser->objectName());
    click(chooser, QStringLiteral("btnOrizzontali"));
    QWidget* withdrawals = topLevel(QStringLiteral("frmRitiri"));
    if (!withdrawals)
        return missing << QStringLiteral("frmRitiri");
    shown(withdrawals, withdrawals->objectName());
    modal(
        QStringLiteral("frmRiepChiaviRitiro"), [&] { click(withdrawals, QStringLiteral("btnSeleziona")); }, pickFirst);
    shown(withdrawals, withdrawals->objectName(), QStringLiteral("frmRitiri-pass"));
    modal(QStringLiteral("frmStampaScheda_Ritiro"), [&] { click(withdrawals, QStringLiteral("btnStampa")); });
    withdrawals->close();

    click(launcher, QStringLiteral("btnApp02"));
    chooser = topLevel(QStringLiteral("frmMenuOperazioni"));
    if (!chooser)
        return missing << QStringLiteral("frmMenuOperazioni");
    click(chooser, QStringLiteral("btnVerticali"));
    QWidget* returns = topLevel(QStringLiteral("frmRiconsegne"));
    if (!returns)
        return missing << QStringLiteral("frmRiconsegne");
    shown(returns, returns->objectName());
    modal(
        QStringLiteral("frmRiepChiaviRiconsegna"), [&] { click(returns, QStringLiteral("btnSeleziona")); }, pickFirst);
    shown(returns, returns->objectName(), QStringLiteral("frmRiconsegne-pass"));
    modal(QStringLiteral("frmStampaScheda_Riconsegna"), [&] { click(returns, QStringLiteral("btnStampa")); });
    QTest::keyClicks(child(returns, QStringLiteral("txtPersonaRic")), QStringLiteral("Mario Rossi"));
    modal(
        QStringLiteral("frmRiepilogo_Operazione"), [&] { click(returns, QStringLiteral("btnApplica")); },
        [&](QWidget* w) { click(w, QStringLiteral("btnOK")); });
    if (QWidget* r = topLevel(QStringLiteral("frmRiconsegne")))
        r->close();

    click(launcher, QStringLiteral("btnApp03"));
    QWidget* history = topLevel(QStringLiteral("frmMenuRiepilogo"));
    if (!history)
        return missing << QStringLiteral("frmMenuRiepilogo");
    shown(history, history->objectName());
    modal(QStringLiteral("frmRiepilogo"), [&] { click(history, QStringLiteral("btnRiepilogo")); });
    modal(QStringLiteral("frmRiepDaRiconsegnare"), [&] { click(history, QStringLiteral("cmdWeb")); });
    history->close();
    return missing;
}

} // namespace WindowTour
