#include "platform/headless/headlesshost.h"

#include "platform/ui/controls.h"
#include "platform/ui/styles.h"

namespace {

std::string StyleName(UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONSTOP:
            return "stop";
        case MB_ICONQUESTION:
            return "question";
        case MB_ICONEXCLAMATION:
            return "exclamation";
        case MB_ICONINFORMATION:
            return "information";
        default:
            return "none";
    }
}

// Sets a dialog's fields as the user would type or choose them.
void ApplyFields(CDialog& dialog, const DialogAnswer& answer) {
    for (const auto& [id, text] : answer.fields) {
        CWnd* control = dialog.GetDlgItem(id);
        if (auto* combo = dynamic_cast<CComboBox*>(control)) {
            const auto& entries = combo->Entries();
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i] == text) {
                    combo->SetCurSel(static_cast<int>(i));
                    break;
                }
            }
        } else if (control != nullptr) {
            control->SetWindowText(text);
        }
    }
}

}  // namespace

HeadlessHost::HeadlessHost() = default;
HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::AnswerMessage(int result) {
    m_messageAnswers.push_back(result);
}
void HeadlessHost::AnswerDialog(DialogAnswer answer) {
    m_dialogAnswers.push_back(std::move(answer));
}
void HeadlessHost::AnswerFile(std::optional<std::string> path) {
    m_fileAnswers.push_back(std::move(path));
}
void HeadlessHost::AnswerMenu(UINT command) {
    m_menuAnswers.push_back(command);
}

std::vector<HeadlessEvent> HeadlessHost::TakeEvents() {
    std::vector<HeadlessEvent> events;
    events.swap(m_events);
    return events;
}

void HeadlessHost::Record(HeadlessEvent event) {
    if (onEvent) onEvent(event);
    m_events.push_back(std::move(event));
}

void HeadlessHost::RunModal(CDialog& dialog) {
    const bool isMain = m_main == nullptr && dialog.GetMenu() != nullptr;
    if (isMain) {
        m_main = &dialog;
        Deliver([&] { dialog.OnInitDialog(); });
        if (!dialog.IsEnded() && m_driver) m_driver(dialog);
        // The end of the run closes the window like the user would.
        if (!dialog.IsEnded()) Deliver([&] { dialog.OnClose(); });
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
        m_main = nullptr;
        Record({.kind = "exit"});
        return;
    }

    Record({.kind = "dialog", .id = static_cast<int>(dialog.TemplateId())});
    Deliver([&] { dialog.OnInitDialog(); });
    while (!dialog.IsEnded()) {
        if (m_dialogAnswers.empty() || m_dialogAnswers.front().id != dialog.TemplateId()) {
            Deliver([&] { dialog.OnCommand(IDCANCEL, BN_CLICKED); });
            if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
            break;
        }
        DialogAnswer answer = std::move(m_dialogAnswers.front());
        m_dialogAnswers.pop_front();
        ApplyFields(dialog, answer);
        Deliver([&] { dialog.OnCommand(answer.ok ? IDOK : IDCANCEL, BN_CLICKED); });
    }
}

void HeadlessHost::EndModal(CDialog&) {}

int HeadlessHost::MessageBox(const std::string& text, UINT style) {
    const bool okCancel = (style & MB_TYPEMASK) == MB_OKCANCEL;
    Record({.kind = "message",
            .style = StyleName(style),
            .buttons = okCancel ? "okcancel" : "ok",
            .text = text});
    int answer = IDOK;
    if (!m_messageAnswers.empty()) {
        answer = m_messageAnswers.front();
        m_messageAnswers.pop_front();
    }
    return okCancel ? answer : IDOK;
}

void HeadlessHost::FileErrorBox(const std::string& text) {
    Record({.kind = "file-error", .text = text});
}

std::optional<std::string> HeadlessHost::FileDialog(const FileDialogRequest& request) {
    Record({.kind = "file-dialog",
            .mode = request.open ? "open" : "save",
            .title = request.title,
            .filter = request.filter,
            .name = request.initialName});
    if (m_fileAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(m_fileAnswers.front());
    m_fileAnswers.pop_front();
    return answer;
}

UINT HeadlessHost::TrackPopupMenu(CMenu& menu, UINT, CPoint at, CWnd&) {
    Record({.kind = "menu", .id = static_cast<int>(menu.ResourceId()), .x = at.x, .y = at.y});
    if (m_menuAnswers.empty()) return 0;
    const UINT answer = m_menuAnswers.front();
    m_menuAnswers.pop_front();
    return answer;
}

CSize HeadlessHost::DialogBaseUnits(const LOGFONT&) {
    return {kCharWidth, kCharHeight};
}

CSize HeadlessHost::TextExtent(const LOGFONT&, std::string_view text) {
    return {static_cast<int>(text.size()) * kCharWidth, kCharHeight};
}

COLORREF HeadlessHost::SysColor(int index) {
    return index == COLOR_HIGHLIGHT ? RGB(0, 0, 128) : RGB(0, 0, 0);
}

void HeadlessHost::MessageBeep(UINT type) {
    m_beeps.push_back(type);
}
void HeadlessHost::SetCursor(HCURSOR cursor) {
    m_cursor = cursor;
}
CPoint HeadlessHost::ClientOrigin(const CDialog&) {
    return {0, 0};
}

UINT HeadlessHost::ShellOpen(const std::string& target, int show) {
    Record({.kind = "launch", .mode = "open", .target = target, .show = show});
    return m_shellResult;
}

UINT HeadlessHost::Exec(const std::string& commandLine, const std::vector<std::string>&, int show) {
    Record({.kind = "launch", .mode = "exec", .target = commandLine, .show = show});
    return m_execResult;
}

void HeadlessHost::SetClipboardFormat(const std::string& mime, const std::string& bytes) {
    for (auto& [format, held] : m_clipboard) {
        if (format == mime) {
            held = bytes;
            return;
        }
    }
    m_clipboard.emplace_back(mime, bytes);
}

std::optional<std::string> HeadlessHost::ClipboardText(const std::string& mime) {
    for (const auto& [format, held] : m_clipboard) {
        if (format == mime) return held;
    }
    return std::nullopt;
}

void HeadlessHost::SetClipboard(const ClipboardFormats& formats) {
    m_clipboard = formats;
    Record({.kind = "clipboard", .formats = formats});
}
