// Export for Browsers: the whole collection as a Netscape bookmark file, one folder a group.

#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>

#include "files/filechoice.h"
#include "interchange/bookmarkfile.h"
#include "model/collection.h"
#include "platform/system/textfile.h"
#include "res/browsertexts.h"
#include "store/siteicons.h"
#include "window/mainwindow.h"

void CBookmarkDlg::OnExportForBrowsers() {
    const auto path = ChooseFile(FALSE, res::browsertext::kExportTitle,
                                 res::browsertext::kExportFilter, {}, ".html");
    if (!path) return;
    // Each site's icon goes along as its ICON, encoded once a site.
    std::unordered_map<const std::string*, std::string> encoded;
    const std::string text = interchange::WriteBookmarkFile(
        g_groups, g_bookmarks, std::time(nullptr), [&](const std::string& url) {
            const std::shared_ptr<const std::string> bytes = SiteIconOf(url);
            if (bytes == nullptr) return std::string();
            auto [it, added] = encoded.try_emplace(bytes.get());
            if (added) it->second = SiteIconDataUri(url);
            return it->second;
        });
    // Text mode, like the program's other documents: lines end in "\r\n", which every
    // browser's importer reads as it reads "\n".
    CStdioFile file(*path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
    file.WriteString(text);
    file.Close();
}
