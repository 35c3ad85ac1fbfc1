#pragma once
// What the tests of the browser commands share: a collection stored before the run, the
// commands with their answers, and the store's groups as the next start reads them.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "files/filetest.h"
#include "model/collection.h"
#include "platform/registry/registry.h"
#include "res/ids.h"

inline void PrintTo(const CBookmark& b, std::ostream* out) {
    *out << "{" << b.m_url << ", " << b.m_name << ", " << b.m_group << "}";
}

inline const std::string kGroupsKey = "Software\\Tarvossen\\Vellumark\\URLs";

class BrowsersTest : public FilesTest {
  protected:
    using Values = std::vector<std::pair<std::string, std::string>>;

    void Store(const std::string& group, const Values& bookmarks) {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, kGroupsKey + "\\" + group, 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr);
        RegCloseKey(key);
        for (const auto& [name, url] : bookmarks) {
            h.SetString(HKEY_CURRENT_USER, kGroupsKey + "\\" + group, name, url);
        }
    }
    // The stored groups and their values: what the next start lists.
    std::vector<std::pair<std::string, Values>> Stored() {
        std::vector<std::pair<std::string, Values>> groups;
        for (const std::string& group : h.SubKeys(HKEY_CURRENT_USER, kGroupsKey)) {
            Values values;
            for (auto& value : h.Values(HKEY_CURRENT_USER, kGroupsKey + "\\" + group)) {
                if (!value.first.empty()) values.push_back(std::move(value));
            }
            groups.emplace_back(group, std::move(values));
        }
        return groups;
    }
    // Extract Links on the file, the question answered OK or Cancel.
    void Extract(const std::string& path, bool ok = true) {
        h.host.AnswerFile(path);
        h.host.AnswerMessage(ok ? IDOK : IDCANCEL);
        h.Command(ids::kExtractLinks);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        WriteFileBytes(dir.File(name), bytes);
        return dir.File(name);
    }
};
