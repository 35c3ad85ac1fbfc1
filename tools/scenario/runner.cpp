#include "scenario/runner.h"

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
#include "store/registrystore.h"
#include "window/mainwindow.h"

namespace scenario {

namespace {

// A statement that was read but could not be carried out (a file or the store refused).
class ToolFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

HKEY RootKey(Root root) {
    switch (root) {
        case Root::CurrentUser:
            return HKEY_CURRENT_USER;
        case Root::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case Root::ClassesRoot:
            return HKEY_CLASSES_ROOT;
    }
    return HKEY_CURRENT_USER;
}

// A bookmark's details: only the fields it has.
std::string DetailsJson(const CDetails& d) {
    JsonObject o;
    if (!d.tags.empty()) o.Raw("tags", JsonStringArray(d.tags));
    if (!d.note.empty()) o.String("note", d.note);
    if (!d.keyword.empty()) o.String("keyword", d.keyword);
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
    if (value.type == REG_DWORD && value.data.size() == 4) {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(value.data[i]));
        };
        return std::to_string(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    }
    std::string_view data = value.data;
    if (value.type == REG_SZ && !data.empty() && data.back() == '\0') data.remove_suffix(1);
    return JsonString(data);
}

// Every key below key, depth first in listing order, each followed by its own sub-keys.
void DumpKeys(JsonObject& store, HKEY key, const std::string& path) {
    std::vector<std::string> names;
    if (RegListSubKeys(key, names) != ERROR_SUCCESS) return;
    for (const std::string& name : names) {
        HKEY child = nullptr;
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
        JsonObject values;
        std::vector<RegistryValue> list;
        RegListValues(child, list);
        for (const RegistryValue& value : list) values.Raw(value.name, ValueJson(value));
        const std::string childPath = path + "\\" + name;
        store.Raw(childPath, values.Text());
        DumpKeys(store, child, childPath);
        RegCloseKey(child);
    }
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

}  // namespace

Runner::Runner(std::FILE* out, std::FILE* err) : m_out(out), m_err(err) {
    SetHost(&m_host);
    // The dates of the details stay off unless the script sets the clock, so that a script
    // prints the same from run to run.
    vmdetails::SetClock([this] { return m_clock; });
    m_host.onEvent = [this](const HeadlessEvent& event) { PrintEvent(event); };
    m_host.onShowDialog = [this](const CDialog& dialog) { DumpDialog(dialog); };
}

Runner::~Runner() {
    vmdetails::SetClock({});
    if (m_storeOpen) RegistryCloseStore();
    SetHost(nullptr);
}

bool Runner::OpenStore(const std::string& path) {
    m_storeOpen = RegistryOpenStore(path, true);
    return m_storeOpen;
}

int Runner::Run(std::vector<std::string> lines) {
    m_lines = std::move(lines);
    m_nextLine = 0;
    ResetProgramState();
    try {
        Statement s;
        while (Peek(s)) {
            m_nextLine = static_cast<std::size_t>(s.line);
            Execute(s);
        }
        return kScriptDone;
    } catch (const ScriptError& error) {
        Stop(error.what());
        return kBadLine;
    } catch (const ToolFailure& error) {
        Stop(error.what());
        return kToolFailed;
    } catch (const std::exception& error) {
        Stop(std::string("the program stopped: ") + error.what());
        return kToolFailed;
    }
}

void Runner::Stop(const std::string& reason) {
    std::fflush(m_out);
    std::fprintf(m_err, "line %d: %s\n", m_currentLine, reason.c_str());
    std::fflush(m_err);
}

bool Runner::Peek(Statement& statement) {
    for (std::size_t i = m_nextLine; i < m_lines.size(); ++i) {
        m_currentLine = static_cast<int>(i + 1);
        if (ParseLine(m_lines[i], m_currentLine, statement)) {
            m_nextLine = i;
            return true;
        }
    }
    m_nextLine = m_lines.size();
    return false;
}

void Runner::StartRun(const std::vector<std::string>& files) {
    ResetProgramState();
    // As the program's start takes them: a path made absolute, a file: URI as it is.
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    g_startSetFiles.clear();
    for (const std::string& file : files) {
        std::optional<std::string> request = SetFileRequestOfArgument(file, here);
        if (!request) throw ToolFailure(QuoteText(file) + " is no file the program opens");
        g_startSetFiles.push_back(std::move(*request));
    }
    m_host.SetDriver([this](CDialog& main) { Drive(main); });
    {
        CBookmarkApp app;
        app.InitInstance();
    }
    m_host.SetDriver({});
}

void Runner::Drive(CDialog& main) {
    Statement s;
    while (!main.IsEnded()) {
        // A start belongs to the top level: leaving here closes this run first.
        if (!Peek(s) || s.op == Op::Start) return;
        m_nextLine = static_cast<std::size_t>(s.line);
        Execute(s);
    }
}

void Runner::Execute(const Statement& s) {
    m_currentLine = s.line;
    switch (s.op) {
        case Op::Start:
            StartRun(s.texts);
            break;
        case Op::Command:
        case Op::SelectGroup:
        case Op::SelectRow:
        case Op::ClickRow:
        case Op::DoubleClickRow:
        case Op::ColumnClick:
        case Op::Drop:
        case Op::DropData:
        case Op::ContextMenu:
        case Op::Size:
        case Op::SysCommand:
        case Op::Tooltip:
        case Op::Key:
        case Op::Close:
        case Op::EndSession:
        case Op::Wait:
        case Op::FolderChanged:
        case Op::HandOver:
            // Without a main window there is nobody to tell.
            if (CDialog* main = m_host.MainWindow()) Send(s, *main);
            break;
        case Op::AnswerMessage:
            m_host.AnswerMessage(s.yes ? IDOK : IDCANCEL);
            break;
        case Op::AnswerDialog:
            QueueDialogAnswer(s);
            break;
        case Op::AnswerFile:
            m_host.AnswerFile(s.hasText ? std::optional<std::string>(s.texts[0]) : std::nullopt);
            break;
        case Op::AnswerMenu:
            m_host.AnswerMenu(static_cast<UINT>(s.first));
            break;
        case Op::RegSet:
        case Op::RegSetDword:
            SetStoreValue(s);
            break;
        case Op::RegDelete:
            DeleteStoreKey(s);
            break;
        case Op::ShellResult:
            if (s.yes) {
                m_host.SetShellResult(static_cast<UINT>(s.first));
            } else {
                m_host.SetExecResult(static_cast<UINT>(s.first));
            }
            break;
        case Op::FileWrite:
            WriteFile(s);
            break;
        case Op::Clipboard:
            if (s.hasText) {
                m_host.SetClipboardFormat(s.texts[0], s.texts[1]);
            } else {
                m_host.ClearClipboard();
            }
            break;
        case Op::Clock:
            SetCurrentTimeForTests(static_cast<std::time_t>(s.first));
            break;
        case Op::DetailsClock:
            m_clock = s.first;
            break;
        case Op::Dump:
            DumpState();
            break;
        case Op::DumpStore:
            DumpStore();
            break;
        case Op::DumpFile:
            DumpFile(s.texts[0]);
            break;
    }
    // Every event has been printed as it happened; the host need not keep them.
    m_host.TakeEvents();
}

void Runner::QueueDialogAnswer(const Statement& s) {
    DialogAnswer answer;
    answer.id = static_cast<UINT>(s.first);
    answer.fields = s.fields;
    answer.ok = s.yes;
    for (const AnswerStep& step : s.steps) {
        static constexpr DialogStep::Kind kKinds[] = {DialogStep::Field,       DialogStep::Select,
                                                      DialogStep::Check,       DialogStep::Show,
                                                      DialogStep::DoubleClick, DialogStep::Press};
        answer.steps.push_back({.kind = kKinds[step.kind],
                                .id = step.id,
                                .text = step.text,
                                .row = step.row,
                                .checked = step.checked});
    }
    m_host.AnswerDialog(std::move(answer));
}

void Runner::SetStoreValue(const Statement& s) {
    HKEY key = nullptr;
    const LONG rc =
        RegCreateKeyExA(RootKey(s.root), s.texts[0], 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) {
        throw ToolFailure("the store refused the key " + QuoteText(s.texts[0]) + " (error " +
                          std::to_string(rc) + ")");
    }
    LONG set = ERROR_SUCCESS;
    if (s.op == Op::RegSet) {
        const std::string& data = s.texts[2];
        set = RegSetValueExA(key, s.texts[1], 0, REG_SZ, data.c_str(),
                             static_cast<DWORD>(data.size() + 1));
    } else {
        const auto bits = static_cast<DWORD>(static_cast<std::uint32_t>(s.first));
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
        set = RegSetValueExA(key, s.texts[1], 0, REG_DWORD, bytes, sizeof bytes);
    }
    RegCloseKey(key);
    if (set != ERROR_SUCCESS) {
        throw ToolFailure("the store refused the value " + QuoteText(s.texts[1]) + " (error " +
                          std::to_string(set) + ")");
    }
}

void Runner::DeleteStoreKey(const Statement& s) {
    const LONG rc = RegDeleteTreeA(RootKey(s.root), s.texts[0]);
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
        throw ToolFailure("the store refused to delete " + QuoteText(s.texts[0]) + " (error " +
                          std::to_string(rc) + ")");
    }
}

void Runner::Send(const Statement& s, CDialog& main) {
    const auto id = static_cast<UINT>(s.first);
    const auto n = static_cast<int>(s.first);
    MainWindowInput input(main, g_groupCombo, g_listView);
    switch (s.op) {
        case Op::Command:
            input.Command(id);
            break;
        case Op::SelectGroup:
            input.SelectGroup(s.texts[0]);
            break;
        case Op::SelectRow:
            input.SelectRow(n);
            break;
        case Op::ClickRow:
            input.ClickRow(n);
            break;
        case Op::DoubleClickRow:
            input.DoubleClickRow(n);
            break;
        case Op::ColumnClick:
            input.ColumnClick(n);
            break;
        case Op::Drop:
            input.Drop(s.texts);
            break;
        case Op::DropData: {
            std::vector<std::pair<std::string, std::string>> formats;
            for (std::size_t i = 0; i + 1 < s.texts.size(); i += 2)
                formats.emplace_back(s.texts[i], s.texts[i + 1]);
            input.DropData(formats);
            break;
        }
        case Op::ContextMenu:
            input.ContextMenu(n, static_cast<int>(s.second));
            break;
        case Op::Size:
            input.Size(n, static_cast<int>(s.second));
            break;
        case Op::SysCommand:
            input.SysCommand(id);
            break;
        case Op::Tooltip:
            Print(JsonObject()
                      .String("event", "tooltip")
                      .Number("id", id)
                      .String("text", input.Tooltip(id))
                      .Text());
            break;
        case Op::Key:
            input.Key(s.yes);
            break;
        case Op::Close:
            input.Close();
            break;
        case Op::EndSession:
            input.EndSession();
            break;
        case Op::Wait:
            m_host.AdvanceTime(static_cast<long>(s.first));
            break;
        case Op::FolderChanged:
            m_host.FolderChanged();
            break;
        case Op::HandOver:
            // What a second start hands over, as the window's listening takes it.
            Deliver([&] { main.OnHandOver(s.texts[0]); });
            break;
        default:
            break;
    }
}

void Runner::Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}

void Runner::PrintEvent(const HeadlessEvent& e) {
    JsonObject json;
    json.String("event", e.kind);
    if (e.kind == "message") {
        json.String("style", e.style).String("buttons", e.buttons).String("text", e.text);
    } else if (e.kind == "dialog") {
        json.Number("id", e.id);
    } else if (e.kind == "file-dialog") {
        json.String("mode", e.mode)
            .String("title", e.title)
            .String("filter", e.filter)
            .String("name", e.name);
    } else if (e.kind == "menu") {
        json.Number("id", e.id).Number("x", e.x).Number("y", e.y);
    } else if (e.kind == "launch") {
        json.String("kind", e.mode);
        json.String(e.mode == "exec" ? "command" : "target", e.target);
        json.Number("show", e.show);
    } else if (e.kind == "file-error") {
        json.String("text", e.text);
    } else if (e.kind == "progress") {
        json.Number("id", e.id).Number("pos", e.pos).Number("max", e.max);
    } else if (e.kind == "list") {
        std::string rows = "[";
        for (std::size_t i = 0; i < e.rows.size(); ++i) {
            if (i != 0) rows += ',';
            JsonObject row;
            row.Raw("texts", JsonStringArray(e.rows[i].texts));
            if (e.rows[i].check >= 0) row.Bool("checked", e.rows[i].check != 0);
            rows += row.Text();
        }
        json.Number("id", e.id).Number("control", e.control).Raw("rows", rows + "]");
    } else if (e.kind == "clipboard") {
        JsonObject formats;
        for (const auto& [mime, bytes] : e.formats) formats.String(mime, bytes);
        json.Raw("formats", formats.Text());
    } else if (e.kind != "exit" && !e.text.empty()) {
        json.String("text", e.text);
    }
    Print(json.Text());
}

void Runner::DumpState() {
    JsonObject state;
    state.Raw("groups", JsonStringArray(g_groups))
        .String("current", g_currentGroup)
        .Raw("bookmarks", BookmarksJson(g_bookmarks))
        .Raw("deleted", BookmarksJson(g_deletedBookmarks));

    // The controls exist only while a run's main window does.
    CDialog* main = m_host.MainWindow();
    const bool open = main != nullptr;

    JsonObject selector;
    std::vector<std::string> entries;
    int selected = -1;
    std::string tree = "[";
    if (open && g_groupCombo != nullptr) {
        entries = g_groupCombo->Entries();
        selected = g_groupCombo->GetCurSel();
        // The rows the open drop-down draws.
        bool first = true;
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
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            seen.push_back(id);
            const UINT marks = menu->GetMenuState(id, MF_BYCOMMAND);
            if (marks == 0xFFFFFFFF) continue;
            // The View item's radio mark is a mark of its own, shown only as radio; checked
            // lists the check marks that the settings commands set and clear.
            const bool isRadio = (marks & MFT_RADIOCHECK) != 0;
            if ((marks & MF_CHECKED) != 0 && !isRadio) checked.push_back(id);
            if ((marks & MF_GRAYED) != 0) grayed.push_back(id);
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
                for (int c = 0; c < std::max(1, list->GetColumnCount()); ++c) {
                    texts.push_back(list->GetItemText(i, c));
                }
                JsonObject row;
                row.Raw("texts", JsonStringArray(texts))
                    .Bool("selected", list->GetItemState(i, LVIS_SELECTED) != 0);
                if (checkBoxes) row.Bool("checked", list->GetCheck(i) != FALSE);
                rows += row.Text();
            }
            rows += "]";
            std::vector<std::string> headings;
            for (const LVCOLUMN& column : list->Columns()) headings.push_back(column.pszText);
            if (lists.size() > 1) lists += ',';
            lists += JsonObject()
                         .Number("id", list->GetDlgCtrlID())
                         .Raw("columns", JsonStringArray(headings))
                         .Raw("rows", rows)
                         .Text();
        } else if (child->GetDlgCtrlID() != 0xFFFF &&
                   (dynamic_cast<const CEdit*>(child) != nullptr ||
                    dynamic_cast<const CStatic*>(child) != nullptr)) {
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
    bool read = false;
    if (std::filesystem::is_regular_file(path, error)) {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream content;
            content << in.rdbuf();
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

void Runner::WriteFile(const Statement& s) {
    const std::string& path = s.texts[0];
    const std::string& bytes = s.texts[1];
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw ToolFailure("cannot write " + QuoteText(path) + ": " + ErrorText(errno));
    }
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    const int writeError = written == bytes.size() ? 0 : errno;
    const bool closed = std::fclose(file) == 0;
    if (writeError != 0 || !closed) {
        throw ToolFailure("cannot write " + QuoteText(path) + ": " +
                          ErrorText(writeError != 0 ? writeError : errno));
    }
}

}  // namespace scenario
