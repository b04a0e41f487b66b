#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The texts of the guide: five pages, each a title and its paragraphs. The guide window shows
// them and the build lays them out in Guida.pdf, so both always say the same thing.
// QtCore only: the PDF generator links this file without widgets.

enum class GuideTopic
{
    Export,     // "Esportazione schedario pass in Excel"
    History,    // "App Storico Operazioni"
    CardFile,   // "App Schedario Pass"
    Operations, // "App Ritiri e Riconsegne"
    General,    // "Uno sguardo a Ingressario"
};

struct GuidePage
{
    QString title;
    QStringList paragraphs;

    // The paragraphs as the guide window shows them: two CR LF pairs between consecutive
    // paragraphs, nothing before the first or after the last.
    QString text() const;
};

// One command of the keyboard, as the guide's page of shortcuts lists it.
struct GuideShortcut
{
    QString where;   // the window, as the operator knows it
    QString keys;    // as keyName() writes them
    QString command; // what it does
};

namespace GuidePages {

// Placed between two paragraphs of a page's text.
inline constexpr char16_t ParagraphJoiner[] = u"\r\n\r\n";

const GuidePage& page(GuideTopic topic);

// Every page, in the order the printed guide presents them (general page first).
QList<GuideTopic> printedOrder();

// The printed guide, Guida.pdf: an overview that points to the sections in place of the general
// page (which repeats the work-area pages word for word), each work-area page with what the
// window's text leaves out (the undo of a withdrawal, the scanner, the .xlsx workbook), a page of
// the keyboard's commands, and one on where the data and the daily copies are kept.
QList<GuidePage> bookPages();

QList<GuideShortcut> shortcuts();

// A key combination as the guide writes it, from Qt's portable text ("Ctrl+PgUp"): the names on an
// Italian keyboard ("Ctrl+Pag Su").
QString keyName(const QString& portableText);

} // namespace GuidePages
