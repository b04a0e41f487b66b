// Every window under a dark desktop palette: each text an operator reads (labels, fields at rest and
// with the focus, drop-downs, buttons, check boxes, the cells of lists and grids) stands out from
// the ground it is drawn on by WCAG's 4.5:1 for normal text. The windows are opened the way the
// operator opens them, companions included, and measured as they are drawn: each window is
// rendered with the text and without it, and the pixels that the text changes are compared with
// what lies under them; a cell's text is its colour farthest from the cell's ground.
//
// The dark palette is installed both before the windows exist (a desktop that starts dark) and
// again once they do (its colour scheme changed while the program runs).

#include "app/WindowSet.h"
#include "tests/support/ScriptedSeams.h"
#include "tests/support/WindowTour.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

using WindowTour::child;
using WindowTour::click;
using WindowTour::settle;
using WindowTour::topLevel;

constexpr double leastContrast = 4.5;

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2a, 0x2e, 0x32), base(0x1b, 0x1e, 0x20), light(0xfc, 0xfc, 0xfc);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, g == QPalette::Disabled ? QColor(0x6e, 0x71, 0x74) : light);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, QColor(0x23, 0x26, 0x29));
        p.setColor(g, QPalette::Text, g == QPalette::Disabled ? QColor(0x6e, 0x71, 0x74) : light);
        p.setColor(g, QPalette::Button, QColor(0x31, 0x36, 0x3b));
        p.setColor(g, QPalette::ButtonText, g == QPalette::Disabled ? QColor(0x6e, 0x71, 0x74) : light);
        p.setColor(g, QPalette::BrightText, QColor(0xff, 0xff, 0xff));
        p.setColor(g, QPalette::Light, QColor(0x40, 0x46, 0x4c));
        p.setColor(g, QPalette::Midlight, QColor(0x36, 0x3b, 0x40));
        p.setColor(g, QPalette::Mid, QColor(0x20, 0x23, 0x26));
        p.setColor(g, QPalette::Dark, QColor(0x18, 0x1b, 0x1d));
        p.setColor(g, QPalette::Shadow, QColor(0x0e, 0x0f, 0x10));
        p.setColor(g, QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
        p.setColor(g, QPalette::HighlightedText, light);
        p.setColor(g, QPalette::ToolTipBase, window);
        p.setColor(g, QPalette::ToolTipText, light);
        p.setColor(g, QPalette::PlaceholderText, QColor(0xa1, 0xa9, 0xb1));
        p.setColor(g, QPalette::Link, QColor(0x1d, 0x99, 0xf3));
        p.setColor(g, QPalette::LinkVisited, QColor(0x9b, 0x59, 0xb6));
    }
    return p;
}

// WCAG's relative luminance and contrast ratio.
double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString hex(QRgb c)
{
    return QColor(c).name();
}

struct Reading
{
    double ratio = 1.0;
    QRgb text = 0;
    QRgb ground = 0;
    bool seen = false; // some pixel carried the text
};

// The text's pixels are those that differ between the two pictures; each is compared with the
// ground under it, and the strongest pair is the text's own colour (its edges are blended).
Reading compare(const QImage& withText, const QImage& without)
{
    Reading r;
    const QImage a = withText.convertToFormat(QImage::Format_RGB32);
    const QImage b = without.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb t = a.pixel(x, y), g = b.pixel(x, y);
            if (t == g)
                continue;
            const double c = contrast(t, g);
            if (!r.seen || c > r.ratio)
                r = {c, t, g, true};
        }
    return r;
}

// A picture holding text on one ground: the ground is its commonest colour, the text the colour
// farthest from it.
Reading measureGround(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    Reading r;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            r.ground = it.key();
        }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (const double c = contrast(it.key(), r.ground); c > r.ratio) {
            r.ratio = c;
            r.text = it.key();
            r.seen = true;
        }
    return r;
}

QString where(const QWidget* w, const QWidget* window)
{
    QStringList parts;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return window->objectName() + u'/' + parts.join(u'/');
}

class TestDarkPalette : public QObject
{
    Q_OBJECT

    TestContext t;
    QStringList failures;
    int measured = 0;

    void judge(const QString& what, const Reading& r)
    {
        ++measured;
        if (!r.seen)
            failures << what + u": its text cannot be seen at all"_s;
        else if (r.ratio < leastContrast)
            failures
                << u"%1: text %2 on %3, contrast %4:1"_s.arg(what, hex(r.text), hex(r.ground)).arg(r.ratio, 0, 'f', 2);
    }

    // The part of the window that `w` covers, as the window draws it now.
    static QImage shot(QWidget* window, QWidget* w, const QRect& part = QRect())
    {
        const QRect inWidget = part.isNull() ? w->rect() : part;
        const QRect r(w->mapTo(window, inWidget.topLeft()), inWidget.size());
        return window->grab(r).toImage();
    }

    // Shows the window's picture with the text of `w` and with `clear` run, then puts the text back.
    void measureByText(QWidget* window, QWidget* w, const std::function<void()>& clear,
                       const std::function<void()>& restore, const QString& what)
    {
        const QImage withText = shot(window, w);
        clear();
        const QImage without = shot(window, w);
        restore();
        judge(what, compare(withText, without));
    }

    void measureLineEdit(QWidget* window, QLineEdit* edit, const QString& what)
    {
        const QString text = edit->text();
        const QSignalBlocker quiet(edit);
        if (text.isEmpty())
            edit->setText(u"Prova 123"_s);
        const QString shown = edit->text();
        measureByText(
            window, edit, [&] { edit->setText(QString()); }, [&] { edit->setText(shown); }, what);
        if (text.isEmpty())
            edit->setText(text);
    }

    void measureCombo(QWidget* window, QComboBox* combo, const QString& what)
    {
        if (combo->currentText().isEmpty())
            return;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.currentText = combo->currentText();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        judge(what, measureGround(shot(window, combo, field)));
    }

    void measureCells(QWidget* window, QAbstractItemView* view)
    {
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        const QRect seen = view->viewport()->rect();
        for (int row = 0; row < std::min(model->rowCount(view->rootIndex()), 12); ++row)
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                if (model->data(index).toString().trimmed().isEmpty())
                    continue;
                const QRect cell = view->visualRect(index).intersected(seen);
                if (cell.width() < 8 || cell.height() < 8)
                    continue;
                const QRect inView(view->viewport()->mapTo(view, cell.topLeft()), cell.size());
                judge(where(view, window) + u" cell %1,%2"_s.arg(row).arg(column),
                      measureGround(shot(window, view, inView.adjusted(1, 1, -1, -1))));
            }
    }

    // Every text of the window as it is on screen now; fields also with the focus.
    void check(QWidget* window)
    {
        if (!window) {
            failures << u"a window did not open"_s;
            return;
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        settle();
        QWidget* focused = QApplication::focusWidget();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || !w->isEnabled() || w->window() != window || w->width() < 4 ||
                w->height() < 4)
                continue;
            const QString what = where(w, window);
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().trimmed().isEmpty()) {
                const QString text = label->text();
                measureByText(
                    window, label, [&] { label->setText(QString()); }, [&] { label->setText(text); }, what);
            } else if (auto* button = qobject_cast<QAbstractButton*>(w);
                       button && !button->text().trimmed().isEmpty()) {
                const QString text = button->text();
                measureByText(
                    window, button, [&] { button->setText(QString()); }, [&] { button->setText(text); }, what);
            } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                if (qobject_cast<QAbstractItemView*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                    continue; // a cell's editor
                measureLineEdit(window, edit, what);
                if (edit->focusPolicy() & Qt::TabFocus) {
                    // The field's colours with the focus; the text as typed, not selected.
                    edit->setFocus(Qt::OtherFocusReason);
                    edit->deselect();
                    settle();
                    if (!edit->hasFocus())
                        failures << what + u" did not take the focus"_s;
                    measureLineEdit(window, edit, what + u" (with the focus)"_s);
                }
            } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
                measureCombo(window, combo, what);
                if (combo->focusPolicy() & Qt::TabFocus) {
                    combo->setFocus(Qt::OtherFocusReason);
                    settle();
                    measureCombo(window, combo, what + u" (with the focus)"_s);
                }
            } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                measureCells(window, view);
            }
        }
        if (focused && focused->window() == window) {
            focused->setFocus(Qt::OtherFocusReason);
            settle();
        }
    }

private slots:
    void initTestCase() { WindowTour::placeFixtures(t.ctx); }

    // The measure itself: dark text on white passes, light grey on white does not.
    void measureTellsTextFromGround()
    {
        QImage ground(40, 20, QImage::Format_RGB32);
        ground.fill(Qt::white);
        QImage dark = ground, pale = ground;
        dark.setPixel(10, 10, qRgb(0x20, 0x20, 0x20));
        pale.setPixel(10, 10, qRgb(0xee, 0xee, 0xee));
        QVERIFY(compare(dark, ground).ratio > leastContrast);
        QVERIFY(compare(pale, ground).ratio < leastContrast);
        QVERIFY(!compare(ground, ground).seen);
        QCOMPARE(measureGround(pale).ground, qRgb(0xff, 0xff, 0xff));
        QVERIFY(measureGround(dark).ratio > leastContrast);
    }

    void everyTextReadable()
    {
        QApplication::setPalette(darkPalette()); // the desktop starts dark
        WindowSet windows(t.ctx);
        QApplication::setPalette(darkPalette()); // and turns dark while the program runs
        settle();
        for (const QString& name : WindowTour::walk(windows, [this](QWidget*w, const QString&) { check(w); }))
            failures << name + u" did not open"_s;

        for (const QString& failure : std::as_const(failures))
            qWarning("%s", qPrintable(failure));
        qInfo("%d texts measured", measured);
        QVERIFY2(measured > 250, "too few texts measured: the walk did not reach the windows");
        QVERIFY2(failures.isEmpty(), "texts that cannot be read on their ground (warnings above)");
    }
};

} // namespace

QTEST_MAIN(TestDarkPalette)
#include "tst_DarkPalette.moc"
