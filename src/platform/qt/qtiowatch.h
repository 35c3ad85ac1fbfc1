#pragma once
// Drives a dialog's non-blocking work from Qt's event loop: one QSocketNotifier per socket and
// direction the work waits on, and one single-shot QTimer, both set anew after every call.

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>

#include "platform/ui/host.h"

class QSocketNotifier;

namespace vmqt {

class IoWatch : public QObject {
  public:
    IoWatch(IoWork& work, std::function<void()> stepped, QObject* parent);
    // Never calls the work again; the object goes once the event loop is back.
    void Stop();

  private:
    struct Notifiers {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };
    // Watches what the work lists now and arms the timer it asks for.
    void Sync();
    void Ready(int fd, bool readable, bool writable);
    void Fire();
    void AfterCall();
    QSocketNotifier* Watch(int fd, bool read);
    static void Drop(QSocketNotifier*& notifier);

    IoWork* m_work;
    std::function<void()> m_stepped;
    std::map<int, Notifiers> m_notifiers;
    QTimer m_timer;
    bool m_stopped = false;
};

}  // namespace vmqt
