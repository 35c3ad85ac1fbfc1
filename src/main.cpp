// Vellumark: the Qt window over the program's own code.

#include <QApplication>

#include "app/bookmarkdlg.h"
#include "platform/qt/qtart.h"
#include "platform/qt/qthost.h"
#include "platform/registry/registry.h"
#include "platform/system/associations.h"
#include "res/ids.h"
#include "store/recovery.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumark"));
    QApplication::setDesktopFileName(QStringLiteral("vellumark"));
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
