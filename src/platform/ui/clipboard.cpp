/*
 * Passes clipboard reads and writes, keyed by format name, straight to the host.
 */
#include "platform/ui/clipboard.h"

#include "platform/ui/host.h"

std::optional<std::string> GetClipboardData(const std::string& format) {
    return TheHost().ClipboardText(format);
}

void SetClipboardData(const ClipboardFormats& formats) {
    TheHost().SetClipboard(formats);
}
