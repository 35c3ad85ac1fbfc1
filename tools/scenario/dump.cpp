// The scenario tool's dumps: the program's state, a dialog, the store and a file, as JSON lines.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "app/app.h"
#include "details/details.h"
#include "display/display.h"
#include "files/setfile.h"
#include "files/setopen.h"
#include "model/collection.h"
#include "platform/ground/strings.h"
#include "platform/headless/input.h"
#include "platform/registry/registry.h"
#include "platform/system/files.h"
#include "platform/ui/bytespicture.h"
#include "platform/ui/controls.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/styles.h"
#include "platform/ui/treerows.h"
#include "res/ids.h"
#include "scenario/json.h"
#include "scenario/runner.h"
#include "store/registrystore.h"
#include "window/mainwindow.h"

namespace scenario {

namespace {

// A bookmark's details: only the fields it has.
std::string DetailsJson(const CDetails& d) {
    // A bookmark whose details are all empty still gives {}, which tells it apart from one without
    // details, where the member is missing altogether.
    JsonObject o;
    if (!d.tags.empty()) o.Raw("tags", JsonStringArray(d.tags));
    if (!d.note.empty()) o.String("note", d.note);
    if (!d.keyword.empty()) o.String("keyword", d.keyword);
    // Zero stands for no date, so the member is left out rather than printed as 0.
    if (d.added != 0) o.Number("added", d.added);
    if (d.changed != 0) o.Number("changed", d.changed);
    return o.Text();
}

std::string BookmarksJson(const CBookmarkArray& bookmarks) {
    std::string out = "[";
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
        if (i != 0) out += ',';
        out += JsonObject()
                   .String("name", bookmarks[i].m_name)
                   .String("url", bookmarks[i].m_url)
                   .String("group", bookmarks[i].m_group)
                   .Text();
        // The finished object is reopened to take one more member: its closing brace is dropped,
        // the details are appended and the brace is put back. So
        // {"name":"A","url":"U","group":"G"} ends as
        // {"name":"A","url":"U","group":"G","details":{...}}.
        if (bookmarks[i].m_details) {
            out.pop_back();
            out += ",\"details\":" + DetailsJson(*bookmarks[i].m_details) + "}";
        }
    }
    return out + "]";
}

// A value's data as dump-store shows it: texts without their terminating zero, dwords as
// unsigned numbers, anything else as its bytes.
std::string ValueJson(const RegistryValue& value) {
    // A dword whose data is not exactly four bytes falls through and is shown as its bytes, so the
    // indexes below stay in range.
    if (value.type == REG_DWORD && value.data.size() == 4) {
        // The step through unsigned char keeps a byte such as 0xFF from being sign-extended, which
        // would set all the higher bits of the result.
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(value.data[i]));
        };
        // The lowest byte comes first: the bytes 01 01 00 00 give 257.
        return std::to_string(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    }
    std::string_view data = value.data;
    // Takes off one zero at most, so a text stored with two shows the second, and one stored
    // without any is shown whole.
    if (value.type == REG_SZ && !data.empty() && data.back() == '\0') data.remove_suffix(1);
    return JsonString(data);
}

// Every key below key, depth first in listing order, each followed by its own sub-keys.
void DumpKeys(JsonObject& store, HKEY key, const std::string& path) {
    std::vector<std::string> names;
    // A key that cannot be listed adds nothing, and the dump goes on with its siblings.
    if (RegListSubKeys(key, names) != ERROR_SUCCESS) return;
    for (const std::string& name : names) {
        HKEY child = nullptr;
        // A sub-key that cannot be opened is left out together with everything below it.
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
        JsonObject values;
        std::vector<RegistryValue> list;
        RegListValues(child, list);
        for (const RegistryValue& value : list) values.Raw(value.name, ValueJson(value));
        const std::string childPath = path + "\\" + name;
        // The result is flat: each key is a member of the one store object, named by its full path
        // such as HKCU\Software, and holds only its own values. Adding it before the recursion
        // puts a parent ahead of its sub-keys.
        store.Raw(childPath, values.Text());
        DumpKeys(store, child, childPath);
        // The child stays open while its own sub-keys are walked, because the recursion lists them
        // through this handle.
        RegCloseKey(child);
    }
}

}  // namespace

// Prints one line holding the whole state. The members are the same with or without a main window;
// without one the control parts keep their empty starting values, so a reader need not test for
// missing members.
void Runner::DumpState() {
    JsonObject state;
    state.Raw("groups", JsonStringArray(g_groups))
        .String("current", g_currentGroup)
        .Raw("bookmarks", BookmarksJson(g_bookmarks))
        .Raw("deleted", BookmarksJson(g_deletedBookmarks));

    // The controls exist only while a run's main window does.
    CDialog* main = m_host.MainWindow();
    // Guards each use of the control pointers below; they are looked at only while this is true.
    const bool open = main != nullptr;

    JsonObject selector;
    std::vector<std::string> entries;
    // Stays -1 when no window is open.
    int selected = -1;
    std::string tree = "[";
    if (open && g_groupCombo != nullptr) {
        entries = g_groupCombo->Entries();
        selected = g_groupCombo->GetCurSel();
        // The rows the open drop-down draws.
        bool first = true;
        // The tree is worked out from the flat entries and the separator, so it can hold rows that
        // match no entry. Those have entry -1 and are printed with "group" false.
        for (const TreeRow& row : TreeRows(entries, g_groupCombo->TreeSeparator())) {
            if (!first) tree += ',';
            first = false;
            tree += JsonObject()
                        .String("text", row.text)
                        .Number("depth", row.depth)
                        .Bool("group", row.entry != -1)
                        .Text();
        }
    }
    tree += "]";
    selector.Raw("entries", JsonStringArray(entries))
        .Number("selected", selected)
        .Raw("tree", tree);
    state.Raw("selector", selector.Text());

    JsonObject list;
    std::string rows = "[";
    DWORD mode = 0;
    if (open && g_listView != nullptr) {
        // Keeps only the view type out of the style bits, so other styles do not change the
        // number.
        mode = g_listView->GetStyle() & LVS_TYPEMASK;
        for (int i = 0; i < g_listView->GetItemCount(); ++i) {
            if (i != 0) rows += ',';
            JsonObject row;
            row.String("name", g_listView->GetItemText(i, 0))
                .String("url", g_listView->GetItemText(i, 1))
                .Bool("selected",
                      (g_listView->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0);
            // A row that shows its site's own icon rather than the bookmark icon.
            const CImageList* images = g_listView->GetImageList(LVSIL_NORMAL);
            // "icon" is printed only when true; a list without an image list prints none.
            if (images != nullptr &&
                BytesOfPicture(images->Icon(g_listView->Rows()[static_cast<std::size_t>(i)].image)))
                row.Bool("icon", true);
            rows += row.Text();
        }
    }
    rows += "]";
    list.Number("mode", mode).Raw("rows", rows);
    state.Raw("list", list.Text());

    state.String("address", open && g_addressEdit != nullptr ? g_addressEdit->GetWindowText() : "");

    std::vector<std::uint32_t> checked;
    std::vector<std::uint32_t> grayed;
    std::uint32_t radio = 0;
    if (CMenu* menu = open ? main->GetMenu() : nullptr) {
        std::vector<UINT> seen;
        for (const UINT id : menu->CommandIds()) {
            // An id can sit in the menu more than once; only its first place counts, so no id is
            // listed twice.
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            seen.push_back(id);
            const UINT marks = menu->GetMenuState(id, MF_BYCOMMAND);
            // This is the answer of GetMenuState for an item that does not exist. It has all bits
            // set and would otherwise pass for checked, grayed and radio at once.
            if (marks == 0xFFFFFFFF) continue;
            // The View item's radio mark is a mark of its own, shown only as radio; checked
            // lists the check marks that the settings commands set and clear.
            const bool isRadio = (marks & MFT_RADIOCHECK) != 0;
            if ((marks & MF_CHECKED) != 0 && !isRadio) checked.push_back(id);
            if ((marks & MF_GRAYED) != 0) grayed.push_back(id);
            // Keeps the first radio item in menu order; 0 means there is none.
            if (isRadio && radio == 0) radio = id;
        }
    }
    JsonObject marks;
    marks.Raw("checked", JsonNumberArray(checked))
        .Raw("grayed", JsonNumberArray(grayed))
        .Number("radio", radio);
    state.Raw("menu", marks.Text());

    JsonObject flags;
    flags.Number("noStoredGroups", g_noStoredGroups)
        .Number("setReadFailed", g_setReadFailed)
        .Number("iconStyle", g_iconStyle)
        .Number("autoExport", g_autoExport)
        .Number("deleteSource", g_deleteSource);
    state.Raw("flags", flags.Text());

    Print(JsonObject().Raw("state", state.Text()).Text());
}

// Sorts the dialog's children into two arrays, lists with their rows and plain texts with their
// ids, and prints them as one line. Children of other kinds, and texts with the id 0xFFFF, are
// left out.
void Runner::DumpDialog(const CDialog& dialog) {
    JsonObject json;
    json.Number("id", dialog.TemplateId());
    std::string controls = "[";
    std::string lists = "[";
    for (const CWnd* child : dialog.Children()) {
        if (const auto* list = dynamic_cast<const CListCtrl*>(child)) {
            const bool checkBoxes = (list->GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
            std::string rows = "[";
            for (int i = 0; i < list->GetItemCount(); ++i) {
                if (i != 0) rows += ',';
                std::vector<std::string> texts;
                // A list without columns still has an item text, so at least column 0 is read.
                for (int c = 0; c < std::max(1, list->GetColumnCount()); ++c) {
                    texts.push_back(list->GetItemText(i, c));
                }
                JsonObject row;
                row.Raw("texts", JsonStringArray(texts))
                    .Bool("selected", list->GetItemState(i, LVIS_SELECTED) != 0);
                // The member appears only for lists that have check boxes, so its absence differs
                // from an unchecked row.
                if (checkBoxes) row.Bool("checked", list->GetCheck(i) != FALSE);
                rows += row.Text();
            }
            rows += "]";
            std::vector<std::string> headings;
            for (const LVCOLUMN& column : list->Columns()) headings.push_back(column.pszText);
            // The array starts as "[", so a length above 1 means an element is already there. The
            // loop's position cannot tell, since children of other kinds come in between.
            if (lists.size() > 1) lists += ',';
            lists += JsonObject()
                         .Number("id", list->GetDlgCtrlID())
                         .Raw("columns", JsonStringArray(headings))
                         .Raw("rows", rows)
                         .Text();
        } else if (child->GetDlgCtrlID() != 0xFFFF &&
                   (dynamic_cast<const CEdit*>(child) != nullptr ||
                    dynamic_cast<const CStatic*>(child) != nullptr)) {
            // 0xFFFF is the id resource scripts give to static texts that nobody addresses, so
            // what is printed here can be found again by its id.
            if (controls.size() > 1) controls += ',';
            controls += JsonObject()
                            .Number("id", child->GetDlgCtrlID())
                            .String("text", child->GetWindowText())
                            .Text();
        }
    }
    json.Raw("controls", controls + "]").Raw("lists", lists + "]");
    Print(JsonObject().Raw("dialog", json.Text()).Text());
}

void Runner::DumpStore() {
    JsonObject store;
    // All three roots go into the same object; the prefix of each path keeps their keys apart.
    DumpKeys(store, HKEY_CURRENT_USER, "HKCU");
    DumpKeys(store, HKEY_LOCAL_MACHINE, "HKLM");
    DumpKeys(store, HKEY_CLASSES_ROOT, "HKCR");
    Print(JsonObject().Raw("store", store.Text()).Text());
}

void Runner::DumpFile(const std::string& path) {
    JsonObject json;
    json.String("file", path);
    std::error_code error;
    std::string bytes;
    // Separates a file that could not be read, printed as null, from an empty one, printed as "".
    bool read = false;
    // With the error code given, a missing path returns false instead of throwing; a folder also
    // ends up as null.
    if (std::filesystem::is_regular_file(path, error)) {
        // Binary mode keeps line ends as they are, so the dump shows the file's exact bytes.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream content;
            content << in.rdbuf();
            // Asks the file stream, not content: streaming an empty file sets the fail bit on
            // content, yet the file was read well.
            read = !in.bad();
            bytes = content.str();
        }
    }
    if (read) {
        json.String("bytes", bytes);
    } else {
        json.Null("bytes");
    }
    Print(json.Text());
}

}  // namespace scenario
