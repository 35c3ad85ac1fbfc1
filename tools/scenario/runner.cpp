/*
 * Carries out a script line by line against the real program code, with a headless host in place
 * of the desktop, and prints what happens as JSON lines. Run works through the statements at the
 * top level; a start statement builds the application, and while its main window lives Drive takes
 * over the reading. Both share the position m_nextLine, so each goes on where the other stopped.
 * Statements for the window pass from Execute through Send, while answers to dialogs and messages
 * are left with the host. Failures travel as exceptions up to Run, which turns them into an exit
 * code.
 */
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

// The return after the switch is reached only by a value outside the enumeration.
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

std::string ErrorText(int error) {
    return std::strerror(error);
}

}  // namespace

// The callbacks hold this, so a Runner must stay at its address for as long as it lives.
Runner::Runner(std::FILE* out, std::FILE* err) : m_out(out), m_err(err) {
    SetHost(&m_host);
    // The dates of the details stay off unless the script sets the clock, so that a script
    // prints the same from run to run.
    vmdetails::SetClock([this] { return m_clock; });
    // Events are printed the moment they happen, so their lines stand in order between those of
    // the dumps.
    m_host.onEvent = [this](const HeadlessEvent& event) { PrintEvent(event); };
    m_host.onShowDialog = [this](const CDialog& dialog) { DumpDialog(dialog); };
}

// The clock callback reads a member of this object and the host is one, so both are taken back
// before the members go away.
Runner::~Runner() {
    vmdetails::SetClock({});
    if (m_storeOpen) RegistryCloseStore();
    SetHost(nullptr);
}

bool Runner::OpenStore(const std::string& path) {
    // Remembered so that the destructor closes the store only if it was opened.
    m_storeOpen = RegistryOpenStore(path, true);
    return m_storeOpen;
}

// Lines are parsed only when their turn comes, so everything before a bad line has already been
// carried out and printed when kBadLine is returned.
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
        // ToolFailure is a std::exception too, so this handler has to come before the general one,
        // which would report it as the program having stopped.
        Stop(error.what());
        return kToolFailed;
    } catch (const std::exception& error) {
        Stop(std::string("the program stopped: ") + error.what());
        return kToolFailed;
    }
}

void Runner::Stop(const std::string& reason) {
    // Flushed first so that, where both streams end in the same place, the error follows the
    // output that led to it.
    std::fflush(m_out);
    std::fprintf(m_err, "line %d: %s\n", m_currentLine, reason.c_str());
    std::fflush(m_err);
}

// Finds the next statement without consuming it: m_nextLine is left on that line, and calling
// again gives the same statement until the caller moves on. Lines for which ParseLine returns
// false are skipped.
bool Runner::Peek(Statement& statement) {
    for (std::size_t i = m_nextLine; i < m_lines.size(); ++i) {
        // Set before parsing, so an exception from ParseLine is reported with the line that caused
        // it.
        m_currentLine = static_cast<int>(i + 1);
        if (ParseLine(m_lines[i], m_currentLine, statement)) {
            m_nextLine = i;
            return true;
        }
    }
    // Lets later calls return at once instead of walking the remaining lines again.
    m_nextLine = m_lines.size();
    return false;
}

void Runner::StartRun(const std::vector<std::string>& files) {
    // Each start begins from fresh program state, though the store stays open and keeps what
    // earlier runs wrote.
    ResetProgramState();
    // As the program's start takes them: a path made absolute, a file: URI as it is.
    std::error_code error;
    // If the current folder cannot be found the path is empty; nothing is thrown.
    const std::string here = std::filesystem::current_path(error).string();
    g_startSetFiles.clear();
    for (const std::string& file : files) {
        std::optional<std::string> request = SetFileRequestOfArgument(file, here);
        if (!request) throw ToolFailure(QuoteText(file) + " is no file the program opens");
        g_startSetFiles.push_back(std::move(*request));
    }
    // Must be in place before InitInstance, because the main window comes up within that call and
    // the host then hands it to Drive.
    m_host.SetDriver([this](CDialog& main) { Drive(main); });
    {
        // The inner block ends the application before the driver is removed and before the next
        // statement is read.
        CBookmarkApp app;
        app.InitInstance();
    }
    m_host.SetDriver({});
}

// Reads statements for as long as the main window is open. On a start or at the end of the script
// it returns without moving m_nextLine, so Run finds the same statement again.
void Runner::Drive(CDialog& main) {
    Statement s;
    // Checked before each read: after a close statement, a following dump is left to Run and shows
    // the state without a window.
    while (!main.IsEnded()) {
        // A start belongs to the top level: leaving here closes this run first.
        if (!Peek(s) || s.op == Op::Start) return;
        m_nextLine = static_cast<std::size_t>(s.line);
        Execute(s);
    }
}

// Called from both Run and Drive, so a statement that needs no window works before, during and
// after a run.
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
            // Only two answers can be scripted: yes gives IDOK, anything else IDCANCEL.
            m_host.AnswerMessage(s.yes ? IDOK : IDCANCEL);
            break;
        case Op::AnswerDialog:
            QueueDialogAnswer(s);
            break;
        case Op::AnswerFile:
            // No text means the file dialog is cancelled, which differs from an answer with an
            // empty name.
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
            // One statement serves both ways of launching; yes picks the shell's result, otherwise
            // the exec result is set.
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
                // The first text names the format and the second is its data.
                m_host.SetClipboardFormat(s.texts[0], s.texts[1]);
            } else {
                m_host.ClearClipboard();
            }
            break;
        case Op::Clock:
            SetCurrentTimeForTests(static_cast<std::time_t>(s.first));
            break;
        case Op::DetailsClock:
            // The clock callback set in the constructor reads this member at each call, so the new
            // time counts at once. It is separate from the time set by the Clock statement.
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
        // Indexed by the number of the step's kind, so the order here must match the order of the
        // kinds in AnswerStep. A kind added there needs its entry at the same place.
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

// The texts are the key, the value's name and, for a string, its data. The key is created if it is
// missing, so a script need not build the path first.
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
        // The size counts the terminating zero, so "abc" is stored as four bytes; the store dump
        // takes that zero off again.
        set = RegSetValueExA(key, s.texts[1], 0, REG_SZ, data.c_str(),
                             static_cast<DWORD>(data.size() + 1));
    } else {
        // Keeps the low 32 bits, so -1 is stored as 4294967295.
        const auto bits = static_cast<DWORD>(static_cast<std::uint32_t>(s.first));
        // Written out lowest byte first whatever the machine's own order: 258 becomes 02 01 00 00,
        // the order ValueJson reads back.
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
        set = RegSetValueExA(key, s.texts[1], 0, REG_DWORD, bytes, sizeof bytes);
    }
    // Closed before the result is looked at, so the throw below does not leave the key open.
    RegCloseKey(key);
    if (set != ERROR_SUCCESS) {
        throw ToolFailure("the store refused the value " + QuoteText(s.texts[1]) + " (error " +
                          std::to_string(set) + ")");
    }
}

void Runner::DeleteStoreKey(const Statement& s) {
    const LONG rc = RegDeleteTreeA(RootKey(s.root), s.texts[0]);
    // A key that is not there counts as deleted, so a script can clear a key without knowing
    // whether it exists.
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
        throw ToolFailure("the store refused to delete " + QuoteText(s.texts[0]) + " (error " +
                          std::to_string(rc) + ")");
    }
}

void Runner::Send(const Statement& s, CDialog& main) {
    // The same number serves as a command id or as a row, column or size, depending on the
    // statement.
    const auto id = static_cast<UINT>(s.first);
    const auto n = static_cast<int>(s.first);
    // Made anew for each statement, so it takes the control pointers as they are now and not those
    // of an earlier run.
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
            // The texts come in pairs of format and data. The bound i + 1 leaves out an unpaired
            // last text: five texts give two pairs.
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
            // The tooltip's text is the answer to a question and no host event, so its line is
            // printed here.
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
        // Execute passes on only the statements listed above, so nothing else arrives here.
        default:
            break;
    }
}

void Runner::Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), m_out);
    std::fputc('\n', m_out);
    // Flushed after each line, so a reader sees it at once and the lines so far are kept if the
    // program then crashes.
    std::fflush(m_out);
}

// Each kind prints only the fields that have a meaning for it, after the "event" member that names
// the kind.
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
        // The same field is printed under the name "command" for an exec launch and "target" for
        // the others.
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
            // A negative check means the row has no check box, so the member is left out rather
            // than printed as false.
            if (e.rows[i].check >= 0) row.Bool("checked", e.rows[i].check != 0);
            rows += row.Text();
        }
        json.Number("id", e.id).Number("control", e.control).Raw("rows", rows + "]");
    } else if (e.kind == "clipboard") {
        JsonObject formats;
        for (const auto& [mime, bytes] : e.formats) formats.String(mime, bytes);
        json.Raw("formats", formats.Text());
    } else if (e.kind != "exit" && !e.text.empty()) {
        // Kinds without a branch of their own show their text only if there is one; "exit" shows
        // just its name.
        json.String("text", e.text);
    }
    Print(json.Text());
}

void Runner::WriteFile(const Statement& s) {
    const std::string& path = s.texts[0];
    const std::string& bytes = s.texts[1];
    // An existing file is emptied first, and binary mode writes the bytes unchanged. Empty data
    // leaves an empty file.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw ToolFailure("cannot write " + QuoteText(path) + ": " + ErrorText(errno));
    }
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Taken before fclose, which may overwrite errno.
    const int writeError = written == bytes.size() ? 0 : errno;
    // Closing writes out what is still buffered, so a full disk may show only here; its result
    // counts as much as that of the write.
    const bool closed = std::fclose(file) == 0;
    if (writeError != 0 || !closed) {
        // The write's error comes first, being the earlier one; errno is used only when the close
        // alone failed.
        throw ToolFailure("cannot write " + QuoteText(path) + ": " +
                          ErrorText(writeError != 0 ? writeError : errno));
    }
}

}  // namespace scenario
