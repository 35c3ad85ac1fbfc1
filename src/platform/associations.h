#pragma once
// The desktop's associations as the classes roots show them.

#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"

// Read-only view of the XDG associations (mimeapps.list files and desktop entries), read afresh
// on every question so that a change of the default browser shows at once:
//   ".htm", ".html"                 default value: the desktop entry id that opens text/html
//   "ENTRY\shell\open\command"      default value: the entry's Exec line, %u %U %f %F as %1
//   "ftp\shell\open\command"        the same for the ftp handler, else the http handler
std::shared_ptr<AssociationView> MakeDesktopAssociationView();
