#pragma once
// Pictures given as the bytes of an image file (a site's own icon) rather than as one of the
// program's resources. The program hands such a picture to an image list like any icon; the
// host decodes the bytes when it shows them.

#include <memory>
#include <string>

#include "platform/ui/wnd.h"

// A handle for the bytes, above every resource id. The bytes are kept while the process runs.
HICON AddBytesPicture(std::shared_ptr<const std::string> bytes);
// The bytes of a handle AddBytesPicture gave; null for any other.
std::shared_ptr<const std::string> BytesOfPicture(HICON icon);
// Forgets every such picture (the process-start state; image lists must not hold them).
void ResetBytesPictures();
