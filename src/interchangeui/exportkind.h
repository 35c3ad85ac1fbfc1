#pragma once
// Export for Browsers: which of its three kinds a chosen file name asks for.

#include <string>
#include <string_view>

enum class ExportKind { Html, Xbel, Json };

// By the extension, ignoring case: .xbel (and .xml) XBEL, .json Vellumark JSON, any other the
// browsers' HTML file. The save dialog gives a name without extension the chosen kind's.
inline ExportKind ExportKindOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return ExportKind::Html;
    std::string extension(name.substr(dot + 1));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (extension == "xbel" || extension == "xml") return ExportKind::Xbel;
    if (extension == "json") return ExportKind::Json;
    return ExportKind::Html;
}
