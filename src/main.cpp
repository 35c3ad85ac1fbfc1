// Vellumark: the Qt window over the program's own code.

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "bridge/link.h"
#include "bridgeui/bridgeui.h"
#include "cli/cli.h"
#include "files/setopen.h"
#include "platform/qt/qtart.h"
#include "platform/qt/qthost.h"
#include "platform/qt/qttranslation.h"
#include "platform/registry/registry.h"
#include "platform/system/associations.h"
#include "platform/system/handover.h"
#include "res/apptexts.h"
#include "res/bridgetexts.h"
#include "res/clitexts.h"
#include "res/ids.h"
#include "res/translation.h"
#include "store/recovery.h"
#include "window/session.h"

#ifndef VELLUMARK_VERSION
// Has to be a string literal, because QStringLiteral is applied to it below.
#define VELLUMARK_VERSION "unknown"
#endif

namespace {

// Messages Qt gives while it looks for a display are held back: when it finds none the user
// gets one line from us instead of its screenful, and no core dump.
QList<QPair<QtMsgType, QString>> g_heldMessages;
// True until the QApplication has been made; the handler reads it to choose between holding a
// message and printing it.
bool g_holding = true;

void HoldingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && g_holding) {
        std::fputs(res::Tr(res::apptext::kCannotOpenDisplay).c_str(), stderr);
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

// Qt's own options that the window takes (QApplication and QGuiApplication), those followed
// by a value first. The session manager restarts the program with -session.
constexpr std::string_view kQtOptionsWithValue[] = {"-platform",
                                                    "-platformpluginpath",
                                                    "-platformtheme",
                                                    "-plugin",
                                                    "-qmljsdebugger",
                                                    "-qwindowgeometry",
                                                    "-qwindowicon",
                                                    "-qwindowtitle",
                                                    "-session",
                                                    "-style",
                                                    "-stylesheet",
                                                    "-display",
                                                    "-geometry",
                                                    "-title",
                                                    "-name",
                                                    "-visual",
                                                    "-ncols",
                                                    "-cmap",
                                                    "-fn",
                                                    "-font",
                                                    "-bg",
                                                    "-background",
                                                    "-fg",
                                                    "-foreground",
                                                    "-btn",
                                                    "-button",
                                                    "-im",
                                                    "-inputstyle"};
constexpr std::string_view kQtFlags[] = {"-reverse", "-widgetcount", "-nograb",
                                         "-dograb",  "-sync",        "-testability"};

// The first argument that is none of the window's options, or null.
const char* UnknownWindowArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Qt takes its options with one dash or two.
        if (arg.starts_with("--")) arg.remove_prefix(1);
        bool known = false;
        for (const std::string_view option : kQtOptionsWithValue) {
            if (arg == option) {
                known = true;
                ++i;
            } else if (arg.starts_with(option) && arg.size() > option.size() &&
                       arg[option.size()] == '=') {
                known = true;
            }
        }
        for (const std::string_view flag : kQtFlags) known = known || arg == flag;
        if (!known) return argv[i];
    }
    return nullptr;
}

// Looks only at the environment. With no platform named, either display will do; "xcb" needs
// DISPLAY even when WAYLAND_DISPLAY is set; any other platform, such as "offscreen", counts as
// needing none.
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
    // The desktop's language, for the window and the command line alike.
    vmqt::UseDesktopLanguage();
    // A vellumark:// link (the desktop's handler of the scheme) goes to the running window,
    // which raises and shows it; without one, this start shows it once its window is up.
    std::string startLink;
    if (argc > 1 && bridge::IsVellumarkLink(argv[1])) {
        startLink = argv[1];
        // Longer than any window takes: refused here, so it opens no second window either.
        if (startLink.size() > bridge::kMaxLinkBytes) {
            std::fprintf(stderr, "vellumark: %s\n", res::Tr(res::bridgetext::kLinkTooLong).c_str());
            return 1;
        }
        for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
        argv[--argc] = nullptr;
        int probeArgc = 1;
        QCoreApplication probe(probeArgc, argv);
        if (QtHost::HandOverToRunningCopy(HandOverSocketPath(RegistryDefaultPath()), startLink)) {
            return 0;
        }
    }
    // Set files opened from the desktop (paths or file: URIs, as `Exec=vellumark %U` gives them)
    // go to the running window, which asks whether to import or merge each; without one, this
    // start's window asks once it is up.
    std::vector<std::string> startFiles;
    if (startLink.empty() && argc > 1 && argv[1][0] != '-' && !cli::IsCommand(argv[1])) {
        std::error_code error;
        const std::string here = std::filesystem::current_path(error).string();
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            std::optional<std::string> request;
            if (argv[i][0] != '-' && (i == 1 || !startFiles.empty()))
                request = SetFileRequestOfArgument(argv[i], here);
            if (request) {
                startFiles.push_back(std::move(*request));
            } else {
                argv[kept++] = argv[i];
            }
        }
        if (!startFiles.empty()) {
            argc = kept;
            argv[argc] = nullptr;
            // A word among the files that is none: refused before any file is handed over.
            if (argc > 1 && argv[1][0] != '-') {
                std::fputs(res::clitext::UnknownCommand(argv[1]).c_str(), stderr);
                return 2;
            }
            int probeArgc = 1;
            QCoreApplication probe(probeArgc, argv);
            const std::string socket = HandOverSocketPath(RegistryDefaultPath());
            std::size_t handed = 0;
            while (handed < startFiles.size() &&
                   QtHost::HandOverToRunningCopy(socket, startFiles[handed]))
                ++handed;
            if (handed == startFiles.size()) return 0;
            startFiles.erase(startFiles.begin(),
                             startFiles.begin() + static_cast<std::ptrdiff_t>(handed));
        }
    }
    // A command runs without a window and without a display.
    if (argc > 1 && argv[1][0] != '-') {
        if (cli::IsCommand(argv[1])) return cli::RunCommand(argc, argv);
        std::fputs(res::clitext::UnknownCommand(argv[1]).c_str(), stderr);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(res::Tr(res::apptext::kUsage).c_str(), stdout);
            return 0;
        }
        if (arg == "--version" || arg == "-v") {
            std::fputs(res::apptext::Version(VELLUMARK_VERSION).c_str(), stdout);
            return 0;
        }
    }
    if (const char* unknown = UnknownWindowArgument(argc, argv)) {
        std::fputs(res::clitext::UnknownWindowOption(unknown).c_str(), stderr);
        return 2;
    }
    bool platformOption = false;
    for (int i = 1; i < argc; ++i) {
        platformOption = platformOption || std::strcmp(argv[i], "-platform") == 0;
    }
    if (!platformOption && NoDisplayAtAll()) {
        std::fputs(res::Tr(res::apptext::kNoDisplay).c_str(), stderr);
        return 1;
    }

    qInstallMessageHandler(HoldingHandler);
    QApplication application(argc, argv);
    g_holding = false;
    vmqt::InstallQtTranslation();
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
    // The store's integrity check runs on a worker beside the window (StartCheckingStore).
    const StoreOpening opening = OpenStoreRecovering(RegistryDefaultPath(), false, true);
    if (!opening.opened) {
        host.MessageBox(opening.notice, MB_ICONSTOP);
        return 1;
    }
    if (!opening.notice.empty()) host.MessageBox(opening.notice, MB_ICONEXCLAMATION);
    RegistrySetAssociationView(MakeDesktopAssociationView());
    ResetProgramState();

    // The window shows what the command line and other running copies store within a second.
    g_storeWatchMs = 500;
    g_startLink = startLink;
    g_startSetFiles = std::move(startFiles);
    CBookmarkApp theApp;
    theApp.InitInstance();
    RegistryCloseStore();
    return 0;
}
