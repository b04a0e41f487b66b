#pragma once

#include "shell/Seams.h"

// The seams as the program uses them, over Qt's message boxes, desktop services, file dialog,
// print dialog and the local clock.

class QtMessages : public Messages
{
public:
    void plain(QWidget* parent, const QString& text) override;
    void notice(QWidget* parent, NoticeKind kind, const QString& text) override;
    using Messages::question;
    bool question(QWidget* parent, const QString& text, Preselected preselected) override;
    Answer questionWithCancel(QWidget* parent, const QString& text) override;
};

class QtShell : public Shell
{
public:
    void open(const QString& command) override;
};

class QtFileDialogs : public FileDialogs
{
public:
    QString openFile(QWidget* parent, const QString& title, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& suggestedName, const QString& filter,
                     const QString& defaultSuffix) override;
};

class QPrintDialog;

// Offers the file `documentName`.pdf in the home folder for "Print to file": the toolkit's own
// offer is "print.pdf" on X11 and the bare home folder elsewhere.
void offerDocumentFile(QPrintDialog& dialog, const QString& documentName);

class QtPrinters : public Printers
{
public:
    explicit QtPrinters(Messages& messages) : m_messages(messages) {}
    bool anyInstalled() const override;
    std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, int pageCount, const QString& documentName) override;

private:
    Messages& m_messages;
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
