#include "store/recovery.h"

#include <ctime>

#include "platform/registry/backup.h"
#include "platform/system/files.h"
#include "res/storetexts.h"
#include "store/backups.h"

namespace {

using res::storetext::CannotOpen;

// Local time, for example 2026-12-22-091400; empty when it cannot be converted.
std::string Stamp(std::time_t when) {
    char text[32] = "";
    std::tm local{};
    if (localtime_r(&when, &local) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

// Notices told one after the other in one box.
std::string Joined(const std::string& first, const std::string& second) {
    if (first.empty()) return second;
    if (second.empty()) return first;
    return first + "\n\n" + second;
}

// The damaged store set aside, and the collection brought back from the newest intact backup,
// else what can still be read of it saved into a new store.
StoreOpening Recover(const std::string& path, bool plainClassesRoots) {
    const std::string aside = RegistrySetAside(path, Stamp(CurrentTime()));
    if (aside.empty()) return {false, false, CannotOpen(path, res::storetext::kDamagedNotSetAside)};
    for (const StoreBackup& backup : ListBackupsIn(BackupFolderOf(path))) {
        if (!RegistryFileIntact(backup.path) || !CopyWholeFile(backup.path, path)) continue;
        if (!RegistryOpenStore(path, plainClassesRoots)) continue;
        return {true, false, res::storetext::RestoredFromBackup(aside, DescribeBackup(backup))};
    }
    if (!RegistryOpenStore(path, plainClassesRoots))
        return {false, false, CannotOpen(path, RegistryProblemText(RegistryOpenProblem()))};
    const long rows = RegistrySalvageInto(aside);
    return {true, false, res::storetext::Salvaged(aside, rows >= 0)};
}

}  // namespace

StoreOpening OpenStoreRecovering(const std::string& path, bool plainClassesRoots, bool checkLater) {
    std::string told;
    // A journal that is not the store's is set aside, once: the store is then seen without it.
    const auto setJournalAside = [&] {
        if (!told.empty()) return false;
        const std::string aside = RegistrySetJournalAside(path, Stamp(CurrentTime()));
        if (aside.empty()) return false;
        told = res::storetext::JournalSetAside(aside);
        return true;
    };
    bool blank = false;
    StoreProblem problem = RegistryCheckFile(path, blank);
    if (problem == StoreProblem::StrangeJournal) {
        if (!setJournalAside()) return {false, false, res::storetext::JournalNotSetAside(path)};
        problem = RegistryCheckFile(path, blank);
    }
    const auto recovered = [&] {
        StoreOpening opening = Recover(path, plainClassesRoots);
        opening.notice = Joined(told, opening.notice);
        return opening;
    };
    // Backups beside an empty file, or one that is no store, show that a store was there.
    const bool backups = !ListBackupsIn(BackupFolderOf(path)).empty();
    if (problem == StoreProblem::Damaged ||
        (backups && (blank || problem == StoreProblem::NotAStore)))
        return recovered();
    bool opened = checkLater ? RegistryOpenStoreCheckingLater(path, plainClassesRoots)
                             : RegistryOpenStore(path, plainClassesRoots);
    problem = RegistryOpenProblem();
    // The whole check on opening may find that the journal is what makes it unsound.
    if (!opened && problem == StoreProblem::StrangeJournal) {
        if (!setJournalAside()) return {false, false, res::storetext::JournalNotSetAside(path)};
        opened = RegistryOpenStore(path, plainClassesRoots);
        problem = RegistryOpenProblem();
    }
    if (opened) return {true, false, told};
    if (problem == StoreProblem::Damaged) return recovered();
    const bool unwritable = problem == StoreProblem::ReadOnly ||
                            problem == StoreProblem::NoPermission ||
                            problem == StoreProblem::Locked;
    // A file that may be read but not written is, to the user, read-only.
    const StoreProblem cause =
        problem == StoreProblem::NoPermission ? StoreProblem::ReadOnly : problem;
    if (unwritable && RegistryOpenStoreForReading(path, plainClassesRoots, cause))
        return {true, true,
                Joined(told, res::storetext::OpenForReading(path, RegistryProblemText(cause)))};
    return {false, false, Joined(told, CannotOpen(path, RegistryProblemText(problem)))};
}

StoreOpening RecoverDamagedOpenStore() {
    const std::string path = RegistryStorePath();
    const bool plain = RegistryStorePlainClassesRoots();
    RegistryCloseStore();
    // Opened again with the whole check, which now finds the damage and recovers.
    return OpenStoreRecovering(path, plain);
}
