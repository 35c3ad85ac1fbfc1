// Vellumark: the Qt window over the program's own code.

#include <QApplication>

#include "app/bookmarkdlg.h"
#include "platform/qt/qtart.h"
#include "platform/qt/qthost.h"
#include "platform/registry/registry.h"
#include "platform/system/associations.h"
#include "res/ids.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    QApplication::setDesktopFileName(QStringLiteral("vellumark"));
    QApplication::setWindowIcon(vmqt::ResourceIcon(ids::kAppIcon));

    QtHost host;
    SetHost(&host);
    const std::string store = RegistryDefaultPath();
    if (!RegistryOpenStore(store, false)) {
        host.MessageBox("The bookmark store " + store + " cannot be opened.", MB_ICONSTOP);
        return 1;
    }
    RegistrySetAssociationView(MakeDesktopAssociationView());
    ResetProgramState();

    CBookmarkApp theApp;
    theApp.InitInstance();
    RegistryCloseStore();
    return 0;
}
