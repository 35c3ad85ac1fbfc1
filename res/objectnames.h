#pragma once
// Apart from resources.h, whose toolbar template has a member Qt's headers take for a keyword.

namespace res {

// The object name a host gives a control of a dialog, for tests and accessibility tools; null
// when it has none of its own.
const char* ObjectName(int dialogId, int controlId);
// The name assistive tools read for a control that shows no text of its own that says what it
// is; null when its text or its label says it already.
const char* AccessibleName(int dialogId, int controlId);
// The name of the toolbar's button that holds the buttons a narrow window has no room for.
inline constexpr char kToolbarMoreName[] = "More buttons";

}  // namespace res
