#include "res/shortcuts.h"

#include "res/ids.h"

namespace res {
namespace {

// Find has its own dialog; the key is the one every desktop program uses for it.
constexpr unsigned kFindCommand = 32810;

}  // namespace

const std::vector<Shortcut>& Shortcuts() {
    static const std::vector<Shortcut> table = {
        {ids::kDeleteUrl, {"Del"}},         {ids::kEditUrl, {"F2"}},
        {ids::kAddUrl, {"Ins", "Ctrl+N"}},  {ids::kAddGroup, {"Ctrl+Shift+N"}},
        {kFindCommand, {"Ctrl+F"}},         {ids::kRestoreDeleted, {"Ctrl+Z"}},
        {ids::kExit, {"Ctrl+Q"}},           {ids::kAbout, {"F1"}},
        {ids::kCopyAddress, {"Ctrl+C"}},    {ids::kPasteAddress, {"Ctrl+V"}},
        {ids::kNextGroup, {"Ctrl+PgDown"}}, {ids::kPreviousGroup, {"Ctrl+PgUp"}},
    };
    return table;
}

const std::vector<std::string>& ShortcutKeys(unsigned command) {
    static const std::vector<std::string> none;
    for (const Shortcut& shortcut : Shortcuts()) {
        if (shortcut.command == command) return shortcut.keys;
    }
    return none;
}

}  // namespace res
