#pragma once
// Helpers for driving the real windows: the shared host, synthesized input and a watcher that
// answers message boxes.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/ground/types.h"

class QtHost;
QtHost& TestHost();

// The object names the host gives a control without a name of its own and a toolbar button.
inline QString ControlName(int id) {
    return QStringLiteral("control-%1").arg(id);
}
inline QString ButtonName(UINT command) {
    return QStringLiteral("button-%1").arg(command);
}

inline void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

inline void Wait(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Lets events run until done() holds or a second has gone; whether it holds. For what arrives
// with the window system's own timing (activation, focus), never for the program's steps.
template <typename Done>
bool SettleUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void Click(QWidget* widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonPress, at);
    SendMouse(widget, QEvent::MouseButtonRelease, at);
}

// Presses OK on every message box that opens while it lives, and keeps their texts.
class BoxAnswerer {
  public:
    BoxAnswerer() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->button(QMessageBox::Ok)->click();
            }
        });
        m_timer.start();
    }
    std::vector<std::string> texts;

  private:
    QTimer m_timer;
};

// Runs body once a modal widget of type T is up (polling), then lets the run go on.
template <class T>
void WhenModal(std::function<void(T*)> body) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, body] {
        QWidget* modal = QApplication::activePopupWidget();
        if (modal == nullptr) modal = QApplication::activeModalWidget();
        if (auto* widget = qobject_cast<T*>(modal)) {
            timer->stop();
            timer->deleteLater();
            body(widget);
        }
    });
    timer->start();
}
