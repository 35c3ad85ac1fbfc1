// Internet shortcut files: one written for the selected bookmark, and dropped ones turned into
// bookmarks of the group on show.

#include <cstddef>
#include <string>
#include <vector>

#include "details/details.h"
#include "display/display.h"
#include "files/documents.h"
#include "files/filechoice.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/system/files.h"
#include "platform/system/profilefile.h"
#include "platform/system/textfile.h"
#include "platform/ui/app.h"
#include "res/commandtexts.h"
#include "res/filetexts.h"
#include "store/pending.h"
#include "store/registrystore.h"
#include "window/mainwindow.h"
#include "window/session.h"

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
    const auto path = ChooseFile(FALSE, res::filetext::kExportUrlTitle,
                                 res::filetext::kShortcutFilter, name, ".URL");
    if (!path) return;
    WriteShortcutFile(*path, address);
}

namespace {
void AddDroppedShortcuts(HDROP drop, std::vector<std::string>& skipped);
void ReportSkippedFiles(const std::vector<std::string>& skipped);
}  // namespace

void CBookmarkDlg::OnDropFiles(HDROP drop) {
    if (RefuseChangeOfReadOnlyStore()) return;
    TakeInChangesElsewhere();
    std::vector<std::string> skipped;
    AddDroppedShortcuts(drop, skipped);
    // Stored before the box, which may wait long for the user.
    StoreCommandChanges();
    ReportSkippedFiles(skipped);
}

namespace {

const char* SkipReason(OutsideFileProblem problem) {
    switch (problem) {
        case OutsideFileProblem::none:
            break;
        case OutsideFileProblem::cannotRead:
            return res::filetext::kCannotBeRead;
        case OutsideFileProblem::notRegular:
            return res::filetext::kNotRegularFile;
        case OutsideFileProblem::tooLarge:
            return res::filetext::kLargerThanOneMegabyte;
    }
    return res::filetext::kHoldsNoAddress;
}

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

// The dropped file's address: an Internet shortcut's URL, or the URL of a desktop entry of
// Type=Link as file managers write for a web link (its Name, when it has one, names the
// bookmark). Empty, with the reason in skipped, when it gives none.
std::string DroppedAddress(const std::string& path, bool desktopEntry, std::string& name,
                           std::vector<std::string>& skipped) {
    std::string text;
    const OutsideFileProblem problem = ReadProfileFile(path, text);
    std::string address;
    if (problem == OutsideFileProblem::none && !desktopEntry) {
        GetProfileStringFromText("InternetShortcut", "URL", "", address, text);
    } else if (problem == OutsideFileProblem::none) {
        std::string type;
        GetProfileStringFromText("Desktop Entry", "Type", "", type, text);
        if (type == "Link") {
            GetProfileStringFromText("Desktop Entry", "URL", "", address, text);
            address = DesktopEntryValue(address);
            std::string title;
            GetProfileStringFromText("Desktop Entry", "Name", "", title, text);
            title = DesktopEntryValue(title);
            if (!title.empty()) name = title;
        }
    }
    if (address.empty()) skipped.push_back(path + ": " + SkipReason(problem));
    return address;
}

void AddDroppedShortcuts(HDROP drop, std::vector<std::string>& skipped) {
    const UINT count = DragQueryFileA(drop, kDragQueryCount, nullptr);
    for (UINT i = 0; i < count; ++i) {
        std::string path;
        DragQueryFileA(drop, i, &path);
        const SplitName split = SplitFileName(path);
        const bool desktopEntry = EqualNoCase(split.extension, ".desktop");
        if (!EqualNoCase(split.extension, ".url") && !desktopEntry) continue;
        if (g_noStoredGroups != 0) {
            AfxMessageBox(res::commandtext::kNeedOneGroup, MB_ICONSTOP);
            break;
        }
        std::string name = split.name;
        const std::string address = DroppedAddress(path, desktopEntry, name, skipped);
        if (address.empty()) continue;
        g_bookmarks.push_back(
            CBookmark{address, FreeBookmarkName(g_currentGroup, name, address), g_currentGroup});
        vmdetails::StampMade(g_bookmarks.back());
        PendAddedBookmark(g_bookmarks.back());
        FillBookmarkList(g_currentGroup);
        if (g_deleteSource != 0) DeleteFileA(path);
    }
    DragFinish(drop);
}

void ReportSkippedFiles(const std::vector<std::string>& skipped) {
    if (skipped.empty()) return;
    AfxMessageBox(res::filetext::FilesNotAdded(skipped), MB_ICONEXCLAMATION);
}

}  // namespace
