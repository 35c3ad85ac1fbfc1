#pragma once
// What the start tells about a store it had to mend or can only read, and why a change is
// refused while it can only be read.

#include <string>

namespace res::storetext {

inline std::string JournalSetAside(const std::string& aside) {
    return "The bookmark store had the journal of another database beside it. The journal was "
           "kept as " +
           aside + ", and the store was opened without it.";
}
inline std::string JournalNotSetAside(const std::string& path) {
    return "The bookmark store " + path +
           " cannot be opened. Its journal belongs to another database and could not be put "
           "aside.";
}
inline std::string OpenForReading(const std::string& path, const std::string& cause) {
    return "The bookmark store " + path + " can only be read. " + cause +
           " Your bookmarks are shown, but no change can be made until Vellumark is started "
           "again with a store it can write.";
}
inline std::string ChangeRefused(const std::string& cause) {
    return "This change cannot be made: the bookmark store can only be read. " + cause;
}
inline constexpr const char* kReadOnlyTitle = " (read-only)";

}  // namespace res::storetext
