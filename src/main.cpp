// Vellumark: the Qt window over the program's own code.

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QLoggingCategory>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/app.h"
#include "platform/qt/qtart.h"
#include "platform/qt/qthost.h"
#include "platform/registry/registry.h"
#include "platform/system/associations.h"
#include "res/ids.h"
#include "store/recovery.h"

#ifndef VELLUMARK_VERSION
#define VELLUMARK_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: vellumark [OPTION]...\n"
    "Keeps your web addresses in named groups and opens them in your web browser.\n"
    "\n"
    "  -h, --help       show this help and exit\n"
    "  -v, --version    show the version and exit\n"
    "\n"
    "Qt's own options (such as -platform NAME) are taken as well.\n"
    "The bookmarks are kept in $XDG_DATA_HOME/vellumark (~/.local/share/vellumark),\n"
    "the window's size and place in $XDG_CONFIG_HOME/vellumark (~/.config/vellumark).\n";

// Messages Qt gives while it looks for a display are held back: when it finds none the user
// gets one line from us instead of its screenful, and no core dump.
QList<QPair<QtMsgType, QString>> g_heldMessages;
bool g_holding = true;

void HoldingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && g_holding) {
        std::fputs(
            "vellumark: cannot open the display; run it in a desktop session "
            "(DISPLAY or WAYLAND_DISPLAY)\n",
            stderr);
        std::fflush(stderr);
        ::_exit(1);
    }
    if (g_holding) {
        g_heldMessages.append({type, message});
        return;
    }
    qInstallMessageHandler(nullptr);
    qt_message_output(type, context, message);
    qInstallMessageHandler(HoldingHandler);
}

bool NoDisplayAtAll() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty()) return !x11 && !wayland;
    if (platform.startsWith("xcb")) return !x11;
    if (platform.startsWith("wayland")) return !wayland;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version" || arg == "-v") {
            std::printf("vellumark %s\n", VELLUMARK_VERSION);
            return 0;
        }
    }
    bool platformOption = false;
    for (int i = 1; i < argc; ++i) {
        platformOption = platformOption || std::strcmp(argv[i], "-platform") == 0;
    }
    if (!platformOption && NoDisplayAtAll()) {
        std::fputs(
            "vellumark: no display; run it in a desktop session (DISPLAY or "
            "WAYLAND_DISPLAY)\n",
            stderr);
        return 1;
    }

    qInstallMessageHandler(HoldingHandler);
    QApplication application(argc, argv);
    g_holding = false;
    qInstallMessageHandler(nullptr);
    for (const auto& [type, message] : g_heldMessages) {
        qt_message_output(type, QMessageLogContext(), message);
    }
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    QApplication::setApplicationVersion(QStringLiteral(VELLUMARK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.tarvossen.Vellumark"));
    QApplication::setWindowIcon(vmqt::ResourceIcon(ids::kAppIcon));

    QtHost host;
    SetHost(&host);
    const StoreOpening opening = OpenStoreRecovering(RegistryDefaultPath(), false);
    if (!opening.opened) {
        host.MessageBox(opening.notice, MB_ICONSTOP);
        return 1;
    }
    if (!opening.notice.empty()) host.MessageBox(opening.notice, MB_ICONEXCLAMATION);
    RegistrySetAssociationView(MakeDesktopAssociationView());
    ResetProgramState();

    CBookmarkApp theApp;
    theApp.InitInstance();
    RegistryCloseStore();
    return 0;
}
