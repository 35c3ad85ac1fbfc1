#pragma once
// The keyboard's shortcuts: command id -> key sequences, in the portable text form Qt reads
// ("Ctrl+Shift+N"). A host puts them on the command's menu item, or on an action of the window
// when the command has no item.

#include <string>
#include <vector>

namespace res {

struct Shortcut {
    unsigned command;
    // The first is the one a menu shows.
    std::vector<std::string> keys;
};

const std::vector<Shortcut>& Shortcuts();
// The key sequences of a command; empty when it has none.
const std::vector<std::string>& ShortcutKeys(unsigned command);

}  // namespace res
