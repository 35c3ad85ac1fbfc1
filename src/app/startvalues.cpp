// The one place that knows every global of the program and its process-start value.

#include "app/app.h"
#include "commands/commands.h"
#include "display/display.h"
#include "files/setfile.h"
#include "model/collection.h"
#include "platform/registry/profile.h"
#include "store/registrystore.h"
#include "syncui/sync.h"
#include "window/mainwindow.h"
#include "window/session.h"

void ResetProgramState() {
    ResetCollection();
    g_noStoredGroups = 0;
    g_setReadFailed = 0;
    g_iconStyle = 0;
    g_autoExport = 0;
    g_deleteSource = 0;
    g_startDirectory.clear();
    ResetDisplay();
    ResetCommandState();
    ResetProfile();
    ResetSyncState();
    ResetStoreWatch();
}
