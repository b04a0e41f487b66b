#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

// One program per user and data folder: a second start on the same data does not open a second
// login on it (two logins of one operator would only race each other's writes and confuse who did
// what), it asks the running program to bring its window to the front and ends.
//
// The running program listens on a local socket in the user's runtime folder, named after the
// data folder; a socket left by a program that ended badly answers nobody and is replaced.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataFolder);

    // The socket's full path, for `dataFolder` (with a trailing separator).
    static QString serverName(const QString& dataFolder);

    // Whether a program of this user already runs on this data folder and was asked to come to
    // the front.
    bool askRunningToShow();
    // From now on, each later start on this data folder calls `show`.
    bool listen(std::function<void()> show);

private:
    QString m_name;
    QLocalServer m_server;
    std::function<void()> m_show;
};
