/*
 * Feeds socket events and timeouts from Qt's event loop to a piece of non-blocking work. A
 * notifier or the timer calls the work through Ready or Fire; AfterCall then uses Sync to match
 * the notifiers and the timer to what the work now waits for, and reports the step. Stop may come
 * during any of these calls, so they check m_stopped and deletion is put off.
 */
#include "platform/qt/qtiowatch.h"

#include <QSocketNotifier>
#include <algorithm>
#include <set>

namespace vmqt {

IoWatch::IoWatch(IoWork& work, std::function<void()> stepped, QObject* parent)
    : QObject(parent), m_work(&work), m_stepped(std::move(stepped)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Fire(); });
    Sync();
}

void IoWatch::Stop() {
    if (m_stopped) return;
    m_stopped = true;
    m_timer.stop();
    for (auto& [fd, notifiers] : m_notifiers) {
        Drop(notifiers.read);
        Drop(notifiers.write);
    }
    m_notifiers.clear();
    // Stop may come from inside one of this object's own calls.
    deleteLater();
}

// Takes the pointer by reference and clears it, so Sync sees the direction as unwatched. Deletion
// waits because the notifier may be the one whose signal is running.
void IoWatch::Drop(QSocketNotifier*& notifier) {
    if (notifier == nullptr) return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

QSocketNotifier* IoWatch::Watch(int fd, bool read) {
    auto* notifier =
        new QSocketNotifier(fd, read ? QSocketNotifier::Read : QSocketNotifier::Write, this);
    connect(notifier, &QSocketNotifier::activated, this,
            [this, fd, read] { Ready(fd, read, !read); });
    return notifier;
}

void IoWatch::Sync() {
    if (m_stopped) return;
    std::set<int> listed;
    if (!m_work->Done()) {
        for (const IoWork::Socket& socket : m_work->Sockets()) {
            listed.insert(socket.fd);
            Notifiers& notifiers = m_notifiers[socket.fd];
            if (socket.read && notifiers.read == nullptr) notifiers.read = Watch(socket.fd, true);
            if (!socket.read) Drop(notifiers.read);
            if (socket.write && notifiers.write == nullptr) {
                notifiers.write = Watch(socket.fd, false);
            }
            if (!socket.write) Drop(notifiers.write);
        }
    }
    // Removes the sockets the work no longer lists; once it is done that means all of them.
    for (auto it = m_notifiers.begin(); it != m_notifiers.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        Drop(it->second.read);
        Drop(it->second.write);
        it = m_notifiers.erase(it);
    }
    // A negative timeout means no timer, and 0 fires as soon as the loop is back. Longer waits are
    // cut to a day, 86400000 ms, which also fits the timer's int.
    const long timeout = m_work->Done() ? -1 : m_work->TimeoutMs();
    if (timeout < 0) {
        m_timer.stop();
    } else {
        m_timer.start(static_cast<int>(std::min<long>(timeout, 24L * 3600 * 1000)));
    }
}

void IoWatch::Ready(int fd, bool readable, bool writable) {
    if (m_stopped) return;
    Deliver([&] { m_work->OnSocketReady(fd, readable, writable); });
    AfterCall();
}

void IoWatch::Fire() {
    if (m_stopped) return;
    Deliver([&] { m_work->OnTimeout(); });
    AfterCall();
}

void IoWatch::AfterCall() {
    // The work's own call may have stopped this watch, and then the work must not be asked for
    // anything more.
    if (m_stopped) return;
    Sync();
    // stepped may end the dialog and with it this watch.
    const std::function<void()> stepped = m_stepped;
    if (stepped) Deliver(stepped);
}

}  // namespace vmqt
