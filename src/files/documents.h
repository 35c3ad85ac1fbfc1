#pragma once
// HTML documents of the collection or of one group, and Internet shortcut files.

#include <string>

void WriteSetHtml(const std::string& path);
void WriteGroupHtml(const std::string& path);
void WriteShortcutFile(const std::string& path, const std::string& address);
