// The machine file's names in the folder, and the reading of a file: the one-pass reader first.
#include "sync/machinefile.h"

#include <algorithm>

#include "sync/machinefileparts.h"

namespace vmsync {

std::string MachineFileName(const std::string& machine) {
    return machine + std::string(kFileSuffix);
}

// The leading dot makes ShouldReadFile refuse this name, so a file under its temporary name is not
// picked up as another machine's state.
std::string TemporaryFileName(const std::string& machine) {
    return "." + MachineFileName(machine) + ".tmp";
}

namespace {

constexpr std::string_view kStem = ".vellumark";
constexpr std::string_view kExtension = ".json";

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Digits(std::string_view text, std::size_t count) {
    return text.size() == count && AllDigits(text);
}

// "2026-12-22"
bool IsDate(std::string_view text) {
    return text.size() == 10 && Digits(text.substr(0, 4), 4) && text[4] == '-' &&
           Digits(text.substr(5, 2), 2) && text[7] == '-' && Digits(text.substr(8), 2);
}

// Syncthing's mark after the stem's dot: "sync-conflict-20261222-101010-ABCDEFG", the device
// being the start of the changing device's id (upper-case letters and digits).
bool IsSyncthingMark(std::string_view mark) {
    constexpr std::string_view kHead = "sync-conflict-";
    if (!mark.starts_with(kHead)) return false;
    mark.remove_prefix(kHead.size());
    if (mark.size() < 16 || !Digits(mark.substr(0, 8), 8) || mark[8] != '-' ||
        !Digits(mark.substr(9, 6), 6) || mark[15] != '-')
        return false;
    const std::string_view device = mark.substr(16);
    return std::all_of(device.begin(), device.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Nextcloud's, inside the brackets: "conflicted copy 2026-12-22 101010", with the user's name
// before the date in some versions ("conflicted copy anna 2026-12-22 101010").
bool IsNextcloudMark(std::string_view mark) {
    constexpr std::string_view kHead = "conflicted copy ";
    if (!mark.starts_with(kHead) || mark.size() < kHead.size() + 17) return false;
    const std::string_view when = mark.substr(mark.size() - 17);
    if (!IsDate(when.substr(0, 10)) || when[10] != ' ' || !Digits(when.substr(11), 6)) return false;
    const std::string_view user = mark.substr(kHead.size(), mark.size() - kHead.size() - 17);
    return user.empty() || (user.size() > 1 && user.back() == ' ' && user.front() != ' ');
}

// Dropbox's, inside the brackets: "Anna's conflicted copy 2026-12-22", a second one of the day
// with " (1)" after the date.
bool IsDropboxMark(std::string_view mark) {
    for (const std::string_view possessive : {std::string_view("'s conflicted copy "),
                                              std::string_view("\xe2\x80\x99s conflicted copy ")}) {
        const std::size_t at = mark.find(possessive);
        if (at == 0 || at == std::string_view::npos) continue;
        std::string_view when = mark.substr(at + possessive.size());
        if (when.size() > 10) {
            const std::string_view more = when.substr(10);
            if (!more.starts_with(" (") || !more.ends_with(")") ||
                !AllDigits(more.substr(2, more.size() - 3)))
                return false;
            when = when.substr(0, 10);
        }
        return IsDate(when);
    }
    return false;
}

}  // namespace

std::optional<FolderFileName> ParseFolderFileName(std::string_view fileName) {
    if (fileName.empty() || fileName.front() == '.' || fileName.front() == '~') return std::nullopt;
    if (fileName.find('/') != std::string_view::npos) return std::nullopt;
    if (fileName.find('\0') != std::string_view::npos) return std::nullopt;
    if (!fileName.ends_with(kExtension)) return std::nullopt;
    const std::string_view stem = fileName.substr(0, fileName.size() - kExtension.size());
    // The machine's own name for its file; an engine's mark in front of it is part of the id,
    // as files of that shape were always read.
    if (stem.ends_with(kStem))
        return FolderFileName{std::string(stem.substr(0, stem.size() - kStem.size())), false};
    // The engines put their mark between the stem and the extension.
    const std::size_t dotted = stem.find(std::string(kStem) + ".");
    if (dotted != std::string_view::npos && dotted > 0 &&
        IsSyncthingMark(stem.substr(dotted + kStem.size() + 1)))
        return FolderFileName{std::string(stem.substr(0, dotted)), true};
    const std::size_t bracketed = stem.find(std::string(kStem) + " (");
    if (bracketed != std::string_view::npos && bracketed > 0 && stem.ends_with(')')) {
        const std::size_t from = bracketed + kStem.size() + 2;
        const std::string_view mark = stem.substr(from, stem.size() - 1 - from);
        if (IsNextcloudMark(mark) || IsDropboxMark(mark))
            return FolderFileName{std::string(stem.substr(0, bracketed)), true};
    }
    return std::nullopt;
}

bool ShouldReadFile(std::string_view fileName, std::string_view myMachine) {
    const std::optional<FolderFileName> parsed = ParseFolderFileName(fileName);
    return parsed && (parsed->conflictCopy || parsed->machine != myMachine);
}

bool IsOwnConflictCopy(std::string_view fileName, std::string_view myMachine) {
    const std::optional<FolderFileName> parsed = ParseFolderFileName(fileName);
    return parsed && parsed->conflictCopy && parsed->machine == myMachine;
}

std::optional<std::string> RefusedUnread(std::string_view bytes) {
    if (bytes.size() > kMaxFileBytes) return "larger than 100 MB";
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return "empty";
    return std::nullopt;
}

ReadResult ReadMachineFile(std::string_view bytes) {
    ReadResult result;
    if (std::optional<std::string> refused = RefusedUnread(bytes)) {
        result.error = std::move(*refused);
        return result;
    }
    if (std::optional<MachineState> state = ReadInOnePass(bytes)) {
        result.state = std::move(*state);
        return result;
    }
    return ReadMachineFileGenerally(bytes);
}

}  // namespace vmsync
