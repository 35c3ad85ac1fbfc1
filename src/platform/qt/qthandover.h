#pragma once
// What the Qt host keeps while it listens for a second start's requests (qthandover.cpp).

#include <QLocalServer>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/qt/qthost.h"

struct QtHost::HandOverListening {
    CDialog* window = nullptr;
    QLocalServer server;
    std::vector<std::string> waiting;  // handed over while another window was modal
    QTimer retry;
};
