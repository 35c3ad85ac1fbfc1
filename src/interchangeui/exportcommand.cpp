// Export for Browsers: the whole collection as a Netscape bookmark file (one folder a group),
// an XBEL file or Vellumark JSON, by the kind chosen in the dialog or the name's extension.

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>

#include "files/filechoice.h"
#include "interchange/bookmarkfile.h"
#include "interchange/vellumarkjson.h"
#include "interchange/xbel.h"
#include "interchangeui/exportkind.h"
#include "model/collection.h"
#include "platform/system/textfile.h"
#include "res/browsertexts.h"
#include "store/siteicons.h"
#include "window/mainwindow.h"

void CBookmarkDlg::OnExportForBrowsers() {
    const auto path = ChooseFile(FALSE, res::browsertext::kExportTitle,
                                 res::browsertext::kExportFilter, {}, ".html");
    if (!path) return;
    const ExportKind kind = ExportKindOf(*path);
    if (kind == ExportKind::Html) {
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
        CStdioFile file(*path,
                        CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
        file.WriteString(text);
        file.Close();
        return;
    }
    // XML and JSON as their bytes: lines end in "\n", the JSON reads back byte for byte.
    const std::string bytes =
        kind == ExportKind::Xbel ? interchange::WriteXbel(g_groups, g_bookmarks, std::time(nullptr))
                                 : interchange::WriteVellumarkJson(g_groups, g_bookmarks);
    CStdioFile file(*path, CStdioFile::modeCreate | CStdioFile::modeWrite);
    constexpr std::size_t kPiece = 1u << 30;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        file.Write(bytes.data() + at, static_cast<UINT>(std::min(kPiece, bytes.size() - at)));
    }
    file.Close();
}
