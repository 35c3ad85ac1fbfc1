#pragma once
// Web addresses as RFC 3986 writes them: whether a text starts with a scheme, and a reference
// resolved against a base. The one resolver of relative addresses: pages' links and servers'
// redirects are resolved by it alike.

#include <optional>
#include <string>
#include <string_view>

// True when the text starts with a URI scheme and its colon ("https:", "mailto:").
bool HasUriScheme(std::string_view text);

// The reference resolved against base as RFC 3986 section 5 resolves it, byte for byte (no
// blank trimmed, nothing encoded). A reference with a scheme comes back as it is; so does any
// reference when base has no scheme.
std::string ResolveUriReference(std::string_view reference, std::string_view base);

// The local path a file: URI names ("file:///home/a/b%20c.VLM", "file://localhost/...",
// "file:/..."), percent-decoded; nothing when the text is no file: URI, names another host,
// holds a query, a fragment, a broken or zero escape, or no absolute path.
std::optional<std::string> LocalPathOfFileUri(std::string_view uri);
// The file: URI of an absolute path: every byte but unreserved ones and '/' percent-encoded.
std::string FileUriOfPath(std::string_view path);
