// The machine file's names in the folder, and the reading of a file: the one-pass reader first.
#include "sync/machinefile.h"

#include "sync/machinefileparts.h"

namespace vmsync {

std::string MachineFileName(const std::string& machine) {
    return machine + std::string(kFileSuffix);
}

std::string TemporaryFileName(const std::string& machine) {
    return "." + MachineFileName(machine) + ".tmp";
}

bool ShouldReadFile(std::string_view fileName, std::string_view myMachine) {
    if (fileName.empty() || fileName.front() == '.' || fileName.front() == '~') return false;
    if (fileName.find('/') != std::string_view::npos) return false;
    if (fileName.find('\0') != std::string_view::npos) return false;
    if (!fileName.ends_with(kFileSuffix)) return false;
    const std::string_view id = fileName.substr(0, fileName.size() - kFileSuffix.size());
    return id != myMachine;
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
