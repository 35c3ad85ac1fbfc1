#include "res/shortcuts.h"

#include "res/ids.h"

namespace res {
namespace {

struct CommandShortcut {
    UINT command;
    const char* keys;
};

constexpr CommandShortcut kShortcuts[] = {
    {ids::kFind, "Ctrl+F"},
};

}  // namespace

const char* Shortcut(UINT command) {
    for (const CommandShortcut& shortcut : kShortcuts) {
        if (shortcut.command == command) return shortcut.keys;
    }
    return nullptr;
}

}  // namespace res
