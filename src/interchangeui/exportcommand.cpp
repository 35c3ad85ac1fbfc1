// Export for Browsers: the whole collection as a Netscape bookmark file, one folder a group.

#include <ctime>
#include <string>

#include "files/filechoice.h"
#include "interchange/bookmarkfile.h"
#include "model/collection.h"
#include "platform/system/textfile.h"
#include "res/browsertexts.h"
#include "window/mainwindow.h"

void CBookmarkDlg::OnExportForBrowsers() {
    const auto path = ChooseFile(FALSE, res::browsertext::kExportTitle,
                                 res::browsertext::kExportFilter, {}, ".html");
    if (!path) return;
    const std::string text =
        interchange::WriteBookmarkFile(g_groups, g_bookmarks, std::time(nullptr));
    // Text mode, like the program's other documents: lines end in "\r\n", which every
    // browser's importer reads as it reads "\n".
    CStdioFile file(*path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
    file.WriteString(text);
    file.Close();
}
