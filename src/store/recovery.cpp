/*
 * Tries a plain open first and returns at once on success or on a problem other than damage,
 * leaving the file where it is. A damaged file is put aside before anything else is written to its
 * path; then the backups are tried in turn, and salvage into a new store comes last.
 */
#include "store/recovery.h"

#include <ctime>

#include "platform/registry/backup.h"
#include "platform/system/files.h"
#include "store/backups.h"

namespace {

// Local time, for example 2026-12-22-091400; empty when it cannot be converted.
std::string Stamp(std::time_t when) {
    char text[32] = "";
    std::tm local{};
    if (localtime_r(&when, &local) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

std::string CannotOpen(const std::string& path, const std::string& cause) {
    return "The bookmark store " + path + " cannot be opened. " + cause;
}

}  // namespace

StoreOpening OpenStoreRecovering(const std::string& path, bool plainClassesRoots) {
    if (RegistryOpenStore(path, plainClassesRoots)) return {true, {}};
    const StoreProblem problem = RegistryOpenProblem();
    if (problem != StoreProblem::Damaged)
        return {false, CannotOpen(path, RegistryProblemText(problem))};

    const std::string aside = RegistrySetAside(path, Stamp(CurrentTime()));
    // Going on would copy a backup over the damaged file itself.
    if (aside.empty())
        return {false, CannotOpen(path, "It is damaged and could not be put aside.")};
    for (const StoreBackup& backup : ListBackupsIn(BackupFolderOf(path))) {
        // A backup that fails its check or cannot be copied gives way to the next older one.
        if (!RegistryFileIntact(backup.path) || !CopyWholeFile(backup.path, path)) continue;
        if (!RegistryOpenStore(path, plainClassesRoots)) continue;
        return {true, "The bookmark store was damaged. It was kept as " + aside +
                          ", and your bookmarks were brought back from the backup of " +
                          DescribeBackup(backup) + "."};
    }
    if (!RegistryOpenStore(path, plainClassesRoots))
        return {false, CannotOpen(path, RegistryProblemText(RegistryOpenProblem()))};
    // Follows the open above, which provides the new store. A negative result selects the second
    // notice; 0 still selects the first.
    const long rows = RegistrySalvageInto(aside);
    return {true,
            "The bookmark store was damaged, and there was no backup to bring it back from. "
            "It was kept as " +
                aside +
                (rows >= 0 ? "; what could still be read of it was saved into a new store."
                           : "; nothing of it could be read, so a new empty store was made.")};
}
