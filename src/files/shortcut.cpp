// Internet shortcut files: one written for the selected bookmark, and dropped ones turned into
// bookmarks of the group on show.

#include <cstddef>
#include <string>

#include "app/bookmarkdlg.h"
#include "display/display.h"
#include "files/documents.h"
#include "files/filechoice.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/system/files.h"
#include "platform/system/profilefile.h"
#include "platform/system/textfile.h"
#include "platform/ui/app.h"
#include "store/pending.h"
#include "store/registrystore.h"

namespace {

// A dropped path's file name, split at the last dot of its last component; the dot stays
// with the extension, so ".url" alone is an empty name.
struct SplitName {
    std::string name;
    std::string extension;
};

SplitName SplitFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string component = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = component.rfind('.');
    if (dot == std::string::npos) return {component, {}};
    return {component.substr(0, dot), component.substr(dot)};
}

std::string RowText(int row, int column) {
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    g_listView->GetItem(&item);
    return item.pszText;
}

}  // namespace

void WriteShortcutFile(const std::string& path, const std::string& address) {
    CStdioFile file(path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText);
    file.WriteString("[InternetShortcut]\n");
    file.WriteString("URL=" + address + "\n");
    file.Close();
}

void CBookmarkDlg::OnSaveAsFile() {
    const int row = g_listView->GetNextItem(-1, LVNI_SELECTED);
    if (row == -1) return;
    const std::string address = RowText(row, 1);
    const std::string name = RowText(row, 0);
    const auto path = ChooseFile(FALSE, "Export URL", "URL files|*.URL||", name, ".URL");
    if (!path) return;
    WriteShortcutFile(*path, address);
}

namespace {
void AddDroppedShortcuts(HDROP drop);
}

void CBookmarkDlg::OnDropFiles(HDROP drop) {
    TakeInChangesElsewhere();
    AddDroppedShortcuts(drop);
    StoreCommandChanges();
}

namespace {

// A shortcut is read only from a regular file of reasonable size: a pipe or a device would
// never end, and no shortcut is this large.
constexpr long long kMaxShortcutBytes = 1024 * 1024;

// The escapes of a desktop entry's string values: \s \n \t \r and \\.
std::string DesktopEntryValue(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += '\\';
                out += value[i];
                break;
        }
    }
    return out;
}

// A desktop entry of Type=Link, as file managers write for a web link: its URL, and its Name
// as the bookmark's name when it has one.
bool ReadDesktopLink(const std::string& path, std::string& name, std::string& address) {
    std::string type;
    GetPrivateProfileStringA("Desktop Entry", "Type", "", type, path);
    if (type != "Link") return false;
    GetPrivateProfileStringA("Desktop Entry", "URL", "", address, path);
    address = DesktopEntryValue(address);
    std::string title;
    GetPrivateProfileStringA("Desktop Entry", "Name", "", title, path);
    title = DesktopEntryValue(title);
    if (!title.empty()) name = title;
    return true;
}

void AddDroppedShortcuts(HDROP drop) {
    const UINT count = DragQueryFileA(drop, kDragQueryCount, nullptr);
    for (UINT i = 0; i < count; ++i) {
        std::string path;
        DragQueryFileA(drop, i, &path);
        const SplitName split = SplitFileName(path);
        const bool internetShortcut = EqualNoCase(split.extension, ".url");
        const bool desktopEntry = EqualNoCase(split.extension, ".desktop");
        if (!internetShortcut && !desktopEntry) continue;
        if (g_noStoredGroups != 0) {
            AfxMessageBox("To add bookmarks you need at least one group.", MB_ICONSTOP);
            break;
        }
        if (!IsRegularFileUpTo(path, kMaxShortcutBytes)) continue;
        std::string name = split.name;
        std::string address;
        if (internetShortcut) {
            GetPrivateProfileStringA("InternetShortcut", "URL", "", address, path);
        } else if (!ReadDesktopLink(path, name, address)) {
            continue;
        }
        // A shortcut without an address is no bookmark; the file stays where it is.
        if (address.empty()) continue;
        g_bookmarks.push_back(
            CBookmark{address, FreeBookmarkName(g_currentGroup, name, address), g_currentGroup});
        PendStoredBookmark(g_bookmarks.back());
        FillBookmarkList(g_currentGroup);
        if (g_deleteSource != 0) DeleteFileA(path);
    }
    DragFinish(drop);
}

}  // namespace
