// The hand-over of a second start's request to the running window, through a local socket.

#include "platform/qt/qthandover.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <string>

#include "platform/qt/qtframes.h"
#include "platform/qt/qthost.h"
#include "platform/qt/qttext.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog.h"

// Drops the earlier listener first, so an empty path just stops listening. Returns false, with
// nothing listening, when another copy answers at path or the server can't open there.
bool QtHost::ListenForHandOver(CDialog& window, const std::string& path) {
    m_handOver.reset();
    if (path.empty()) return true;
    const QString name = QString::fromStdString(path);
    {
        // A copy that answers there owns the place; a socket left by one that died does not.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) return false;
    }
    QLocalServer::removeServer(name);
    auto listening = std::make_unique<HandOverListening>();
    listening->window = &window;
    // Set before listen, which applies it as it creates the socket: just the same user may then
    // connect.
    listening->server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!listening->server.listen(name)) return false;
    // The slots keep this plain pointer. It stays good when listening moves into m_handOver, as
    // the object itself doesn't move.
    HandOverListening* state = listening.get();
    QObject::connect(&state->server, &QLocalServer::newConnection, m_context.get(), [this, state] {
        while (QLocalSocket* socket = state->server.nextPendingConnection()) {
            auto* bytes = new QByteArray;
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, bytes] {
                *bytes += socket->readAll();
                // The abort ends in disconnected too, where the same size test drops the oversized
                // request.
                if (static_cast<std::size_t>(bytes->size()) > kMaxHandOverBytes) socket->abort();
            });
            // A request carries no length or end mark; the sender's closing of the connection
            // completes it. The last readAll takes what is still buffered.
            QObject::connect(socket, &QLocalSocket::disconnected, m_context.get(),
                             [this, state, socket, bytes] {
                                 *bytes += socket->readAll();
                                 if (static_cast<std::size_t>(bytes->size()) <= kMaxHandOverBytes &&
                                     !bytes->isEmpty()) {
                                     state->waiting.push_back(bytes->toStdString());
                                 }
                                 delete bytes;
                                 socket->deleteLater();
                                 DeliverHandOvers();
                             });
        }
    });
    state->retry.setInterval(250);
    QObject::connect(&state->retry, &QTimer::timeout, m_context.get(),
                     [this] { DeliverHandOvers(); });
    m_handOver = std::move(listening);
    return true;
}

// Called after a connection closes and on each tick of retry, so it may find nothing waiting.
void QtHost::DeliverHandOvers() {
    if (!m_handOver || m_handOver->waiting.empty()) return;
    // A request waits while a dialog or box of the program is open, as a command would.
    if (IsModalUiOpen() || m_runs.size() > 1) {
        m_handOver->retry.start();
        return;
    }
    m_handOver->retry.stop();
    if (QWidget* window = MainWindow()) {
        if (window->isMinimized()) window->showNormal();
        window->raise();
        window->activateWindow();
    }
    std::vector<std::string> requests;
    // Swapped out before the first call: if OnHandOver runs an event loop, new requests can join
    // waiting while this list is being walked.
    requests.swap(m_handOver->waiting);
    CDialog* target = m_handOver->window;
    for (const std::string& request : requests) Deliver([&] { target->OnHandOver(request); });
}

bool QtHost::HandOverToRunningCopy(const std::string& path, const std::string& request) {
    if (request.size() > kMaxHandOverBytes) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    if (!socket.waitForConnected(1000)) return false;
    socket.write(request.data(), static_cast<qint64>(request.size()));
    if (!socket.waitForBytesWritten(2000)) return false;
    // Closing is what makes the receiver act on the request, so the socket gets up to two seconds
    // to finish it.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(2000);
    return true;
}
