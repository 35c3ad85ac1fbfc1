/*
 * Finds the address of a page's icon from its HTML. The page is cut down to its head and parsed
 * leniently, its elements are flattened into document order, and each link is scored by its rel
 * and sizes; the best score wins, and the earlier link on a tie. Addresses are resolved as the
 * list is walked, so a base element affects only the links after it. The fallback address is built
 * from the site alone, without reading a page.
 */
#include "icons/iconlink.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <sstream>
#include <vector>

#include "icons/site.h"
#include "platform/ground/strings.h"
#include "platform/ground/uri.h"

namespace icons {
namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// A missing attribute and an empty one both give "". xmlGetProp returns a copy that has to be
// freed here.
std::string Attr(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Strips control characters as well as spaces, as everything up to ' ' counts.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return std::string(text);
}

// rel's words: 2 for an icon, 1 for a touch icon, 0 for anything else.
int RelRank(const std::string& rel) {
    std::istringstream words(FoldCase(rel));
    // "icon" wins wherever it stands among the words, so "shortcut icon" gives 2 and a touch icon
    // beside it cannot lower that.
    int rank = 0;
    for (std::string word; words >> word;) {
        if (word == "icon") rank = 2;
        if ((word == "apple-touch-icon" || word == "apple-touch-icon-precomposed") && rank == 0)
            rank = 1;
    }
    return rank;
}

// 1 when a size between 16 and 64 is listed (or "any"), else 0.
int SizeRank(const std::string& sizes) {
    std::istringstream words(FoldCase(sizes));
    for (std::string word; words >> word;) {
        if (word == "any") return 1;
        const std::size_t x = word.find('x');
        if (x == std::string::npos) continue;
        // Only the number before the 'x' is read: "32x32" gives 32. A word without a number gives
        // 0 and does not count.
        const int side = std::atoi(word.substr(0, x).c_str());
        if (side >= 16 && side <= 64) return 1;
    }
    return 0;
}

// The elements in document order, up to the body (which is cut off before parsing, and left
// out here too should the parser make one).
void Collect(const xmlNode* node, std::vector<const xmlNode*>& out) {
    // Each element is added before its children, which gives document order. The pointers belong
    // to the parsed document and are valid only while it lives.
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (EqualNoCase(reinterpret_cast<const char*>(node->name), "body")) return;
        out.push_back(node);
        Collect(node->children, out);
    }
}

}  // namespace

std::string ChooseIconLink(std::string_view page, std::string_view pageUrl) {
    page = page.substr(0, kMaxHeadBytes);
    // What follows the head is not read: the body cannot name the icon.
    const std::string folded = FoldCase(page);
    // The offset is found in the folded copy but cuts the original, so FoldCase must keep the
    // length unchanged.
    std::size_t end = folded.find("</head");
    if (end == std::string::npos) end = folded.find("<body");
    if (end != std::string::npos) page = page.substr(0, end);
    const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_RECOVER | HTML_PARSE_NOIMPLIED;
    std::unique_ptr<xmlDoc, DocFree> doc(
        htmlReadMemory(page.data(), static_cast<int>(page.size()), "page.html", "UTF-8", options));
    if (doc == nullptr) return {};
    // Every element before the body counts, however the parser nested them.
    std::vector<const xmlNode*> elements;
    Collect(doc->children, elements);
    std::string base(pageUrl);
    std::string best;
    int bestRank = 0;
    for (const xmlNode* node : elements) {
        const std::string_view name = reinterpret_cast<const char*>(node->name);
        if (EqualNoCase(name, "base")) {
            const std::string href = Trimmed(Attr(node, "href"));
            // Resolved against the page's address, as the base may itself be relative.
            if (!href.empty()) base = ResolveUriReference(href, pageUrl);
            continue;
        }
        if (!EqualNoCase(name, "link")) continue;
        const int rel = RelRank(Attr(node, "rel"));
        if (rel == 0) continue;
        const std::string href = Trimmed(Attr(node, "href"));
        if (href.empty()) continue;
        const std::string address = ResolveUriReference(href, base);
        // An address without a site is passed over, so a lower-ranked link can still be chosen.
        if (SiteOf(address).empty()) continue;
        // Doubling rel makes size only a tie-breaker: an icon scores 5 or 4, a touch icon 3 or 2.
        const int rank = rel * 2 + SizeRank(Attr(node, "sizes"));
        if (rank > bestRank) {
            bestRank = rank;
            best = address;
        }
    }
    return best;
}

std::string FaviconAddress(std::string_view pageUrl) {
    // A page address without a site gives an empty result rather than a bare "/favicon.ico".
    const std::string site = SiteOf(pageUrl);
    return site.empty() ? std::string() : site + "/favicon.ico";
}

}  // namespace icons
