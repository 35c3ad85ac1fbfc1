#pragma once
// The file dialog of the commands that write or read one chosen file.

#include <optional>
#include <string>

#include "platform/ground/types.h"

// Shows the dialog (open or save) with one filter; the chosen full path, with extension
// appended when the chosen name has none, or nothing when the user cancelled.
std::optional<std::string> ChooseFile(BOOL open, const std::string& title,
                                      const std::string& filter, const std::string& initialName,
                                      const std::string& extension);
