#pragma once
// The desktop's associations as the classes roots show them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Read-only view of associations for the classes roots.
class AssociationView {
  public:
    virtual ~AssociationView() = default;
    // Default value of a key below HKEY_CLASSES_ROOT (path without root, backslash-separated),
    // or false when there is no such key.
    virtual bool DefaultValue(std::string_view classesPath, std::string& out) = 0;
    virtual bool KeyExists(std::string_view classesPath) = 0;
};

// The view of the XDG associations (mimeapps.list files and desktop entries), read afresh
// on every question so that a change of the default browser shows at once:
//   ".htm", ".html"                 default value: the desktop entry id that opens text/html
//   "ENTRY\shell\open\command"      default value: the entry's Exec line, %u %U %f %F as %1
//   "ftp\shell\open\command"        the same for the ftp handler, else the http handler
std::shared_ptr<AssociationView> MakeDesktopAssociationView();
