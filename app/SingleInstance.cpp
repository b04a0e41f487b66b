#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// What a later start says, and what the running program answers once its window is in front.
constexpr char Request[] = "mostra\n";
constexpr char Answer[] = "ok\n";
constexpr int WaitMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder) : m_name(serverName(dataFolder))
{
    // Only this user may ask.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
}

QString SingleInstance::serverName(const QString& dataFolder)
{
    // The same folder however it was named (a link, "..", a trailing separator).
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray key = QFile::encodeName(canonical.isEmpty() ? QDir::cleanPath(dataFolder) : canonical);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + u"/ingressario-"_s +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

bool SingleInstance::askRunningToShow()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(WaitMs))
        return false;
    socket.write(Request);
    if (!socket.waitForBytesWritten(WaitMs))
        return false;
    // A program that answers nothing is stuck or gone: this start goes on rather than wait.
    while (!socket.canReadLine() && socket.waitForReadyRead(WaitMs)) {
    }
    return socket.readLine() == Answer;
}

bool SingleInstance::listen(std::function<void()> show)
{
    m_show = std::move(show);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == Request) {
                    if (m_show)
                        m_show();
                    socket->write(Answer);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
    if (m_server.listen(m_name))
        return true;
    // A socket left behind by a program that ended without closing it: nobody answered above.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}
