#pragma once
// Reading a store file through a connection of its own, for work on a worker thread while the
// window's thread uses the open store (platform/ui/worker.h). Each call opens, reads and closes
// its own connection and touches nothing else of the registry, so any thread may make it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"

// RegVisitSubKeyValues of HKEY_CURRENT_USER\keyPath in the store file, in one read transaction
// (one committed state). ERROR_FILE_NOT_FOUND when the key is missing, ERROR_CANTREAD when the
// file could not be read; on a failure the visits made so far stand. stop, when given, is asked
// now and then: true ends the read with ERROR_CANTREAD.
LONG RegistryFileVisitSubKeyValues(const std::string& file, std::string_view keyPath,
                                   std::vector<std::string>& subKeys,
                                   std::vector<std::size_t>& valueCounts,
                                   const std::function<void(const SubKeyValue&)>& visit,
                                   const std::function<bool()>& stop = {});
// RegistryBackupTo of the store file: one consistent copy written whole or not at all.
bool RegistryFileBackupTo(const std::string& store, const std::string& file);
// PRAGMA quick_check of the store file through a connection of its own.
enum class FileCheck { Intact, Damaged, Unknown };
FileCheck RegistryFileCheck(const std::string& file);
