// Every window on a small or highly scaled screen: its frame lies inside the screen's available
// area and every visible control is on the window as it opens, with no scrolling (what a list or a
// grid holds excepted). The screen comes from the environment, so that CTest runs the same checks on each:
//
//     INGRESSARIO_SCREEN=1366x768@1.25 tests/tst_ScreenFit
//
// (the offscreen platform given a screen of that size, QT_SCALE_FACTOR set to the factor). With
// INGRESSARIO_SHOTS=<folder> each window checked is also saved there as a picture.
#include "app/WindowSet.h"
#include "tests/support/ScriptedSeams.h"
#include "tests/support/WindowTour.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using WindowTour::child;
using WindowTour::click;
using WindowTour::settle;
using WindowTour::topLevel;

// Why `control` cannot be seen on `window` as it opens, empty when it can: each widget from the
// control up to the window must lie inside its parent, with no scrolling. Only what a list, a grid
// or a text box holds is reached by scrolling it (then the box itself must lie inside its parents).
QString unreachable(QWidget* control, QWidget* window)
{
    for (QWidget* w = control; w != window; w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr);
            area && area->viewport() == parent && !qobject_cast<QScrollArea*>(area)) {
            w = parent; // the viewport: next step checks the scroll area itself
            continue;
        }
        if (!parent->rect().contains(w->geometry()))
            return u"%1 at (%2,%3 %4x%5) outside %6 (%7x%8)"_s.arg(w->objectName())
                .arg(w->x())
                .arg(w->y())
                .arg(w->width())
                .arg(w->height())
                .arg(parent->objectName())
                .arg(parent->width())
                .arg(parent->height());
    }
    return QString();
}

class TestScreenFit : public QObject
{
    Q_OBJECT

    TestContext t;
    QStringList failures;

    // Checks one window as it is on screen now; remembers what is wrong in `failures`.
    void check(QWidget* window, const QString& shot = QString())
    {
        if (!window) {
            failures << u"a window did not open"_s;
            return;
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        settle();
        const QString name = window->objectName();
        const QRect available = window->screen()->availableGeometry();
        // One unit of slack: a maximised window's pixels, scaled down, may round up by one.
        if (!available.adjusted(-1, -1, 1, 1).contains(window->frameGeometry()))
            failures << u"%1: frame (%2,%3 %4x%5) outside the screen (%6x%7)"_s.arg(name)
                            .arg(window->frameGeometry().x())
                            .arg(window->frameGeometry().y())
                            .arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height());
        // A window manager keeps a window at least as large as its layout's minimum.
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        if (least.width() > available.width() || least.height() > available.height())
            failures << u"%1: needs at least %2x%3 of the screen's %4x%5"_s.arg(name)
                            .arg(least.width())
                            .arg(least.height())
                            .arg(available.width())
                            .arg(available.height());
        static const QRegularExpression control(u"^(txt|cmd|btn|chk|lst|grd|lbl|lnk|img|opt|cbo)"_s);
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || !control.match(w->objectName()).hasMatch())
                continue;
            if (const QString why = unreachable(w, window); !why.isEmpty())
                failures << name + u": "_s + why;
            // Squeezed below its least size, a control no longer shows what it holds.
            const QSize smallest = w->minimumSize().isNull() ? w->minimumSizeHint() : w->minimumSize();
            if (w->width() < smallest.width() || w->height() < smallest.height())
                failures << u"%1: %2 squeezed to %3x%4 (at least %5x%6)"_s.arg(name, w->objectName())
                                .arg(w->width())
                                .arg(w->height())
                                .arg(smallest.width())
                                .arg(smallest.height());
        }
        if (const QByteArray folder = qgetenv("INGRESSARIO_SHOTS"); !folder.isEmpty()) {
            const QString file =
                QString::fromLocal8Bit(folder) + u'/' + screenTag() + u'-' + (shot.isEmpty() ? name : shot) + u".png"_s;
            window->grab().save(file);
        }
    }

    static QString screenTag() { return QString::fromLocal8Bit(qgetenv("INGRESSARIO_SCREEN")).replace(u'@', u'-'); }

private slots:
    void initTestCase()
    {
        WindowTour::placeFixtures(t.ctx);
        // The screen the environment asked for, scaled.
        const QSize asked = QSize(QGuiApplication::primaryScreen()->geometry().size() *
                                  QGuiApplication::primaryScreen()->devicePixelRatio());
        qInfo("screen %dx%d pixels, %g device pixels per unit", asked.width(), asked.height(),
              QGuiApplication::primaryScreen()->devicePixelRatio());
    }

    void init() { failures.clear(); }

    void everyWindowFits()
    {
        WindowSet windows(t.ctx);
        for (const QString& name : WindowTour::walk(windows, [this](QWidget*w, const QString&shot) { check(w, shot); }))
            failures << name + u" did not open"_s;

        for (const QString& failure : std::as_const(failures))
            qWarning("%s", qPrintable(failure));
        QVERIFY2(failures.isEmpty(), "windows or controls off the screen (warnings above)");
    }
};

} // namespace

// The screen is set up before the application starts: the offscreen platform reads its size from
// a configuration file, and the scale factor is read once, at start.
int main(int argc, char* argv[])
{
    const QString screen = QString::fromLocal8Bit(qgetenv("INGRESSARIO_SCREEN"));
    static const QRegularExpression form(u"^(\\d+)x(\\d+)@([0-9.]+)$"_s);
    const QRegularExpressionMatch m = form.match(screen);
    if (!m.hasMatch()) {
        qWarning("INGRESSARIO_SCREEN must read <width>x<height>@<factor>, e.g. 1366x768@1.25");
        return 2;
    }
    QTemporaryDir configFolder;
    const QString config = configFolder.filePath(u"screen.json"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(u"{\"screens\":[{\"name\":\"schermo\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
               "\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}"_s.arg(m.captured(1), m.captured(2))
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", (u"offscreen:configfile="_s + config).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", m.captured(3).toLatin1());

    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ScreenFit.moc"
