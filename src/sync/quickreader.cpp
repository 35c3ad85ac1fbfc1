// The one-pass reader of machine files; anything unusual it leaves to the general reader.
#include <cstdint>

#include "platform/ground/utf8.h"
#include "sync/machinefile.h"
#include "sync/machinefileparts.h"

namespace vmsync {

namespace {

// Reads the files this program writes, and any other of the same shape, in one pass without
// building a document. It gives up (nullopt) at anything unusual: the general reader then reads
// the file with every rule and says why it is skipped, so both always agree.
class QuickReader {
  public:
    // Keeps only a view, so the text must outlive the reader; the keys handed around during the
    // pass are views into that same text.
    explicit QuickReader(std::string_view text) : m_text(text) {}

    // Walks the text by recursive descent: each helper consumes its own piece and leaves m_at just
    // behind it, and the first false unwinds to nullopt. The state is local, so one half filled
    // when the pass gives up is dropped and does not reach the caller.
    std::optional<MachineState> Read() {
        MachineState state;
        enum : unsigned {
            kFormat = 1,
            kVersion = 2,
            kMachine = 4,
            kLabel = 8,
            kGroups = 16,
            kBookmarks = 32
        };
        // One bit for each known field met so far. Both spellings of a name share a bit, so
        // "machine" followed by "machine64" counts as a repeat.
        unsigned seen = 0;
        if (!Eat('{')) return std::nullopt;
        if (Eat('}')) return std::nullopt;
        do {
            std::string_view key;
            if (!Key(key)) return std::nullopt;
            unsigned bit = 0;
            bool ok = true;
            if (key == "format") {
                std::string format;
                bit = kFormat;
                // The value must match as well as parse; another format name or version ends the
                // pass here, as does any other failure.
                ok = String(format) && format == kFormatName;
            } else if (key == "version") {
                std::uint64_t version = 0;
                bit = kVersion;
                ok = Integer(version) && version == std::uint64_t(kFormatVersion);
            } else if (key == "machine" || key == "machine64") {
                bit = kMachine;
                // The key's length tells the spelling: "machine" has 7 letters and is plain,
                // "machine64" has 9 and is base64. The same test with other lengths serves every
                // field that has two spellings.
                ok = Text(key.size() > 7, state.machine);
            } else if (key == "label" || key == "label64") {
                bit = kLabel;
                ok = Text(key.size() > 5, state.label);
            } else if (key == "groups") {
                bit = kGroups;
                ok = Groups(state.groups);
            } else if (key == "bookmarks") {
                bit = kBookmarks;
                ok = Bookmarks(state.bookmarks);
            } else {
                // An unknown field leaves bit at 0, so it passes the repeat test below even when
                // it occurs twice, and it adds nothing to seen.
                ok = SkipValue(0);
            }
            // The test comes after the value is read, so a repeated field has already overwritten
            // the first one in state; that does no harm, as state is given up with the return.
            if (!ok || (seen & bit) != 0) return std::nullopt;
            seen |= bit;
        } while (Eat(','));
        // The label alone may be absent, so its bit is set before comparing. Without a label seen
        // is 55, and 55 | 8 gives the full 63; without groups it is 47 and stays 47, which fails.
        if (!Eat('}') ||
            (seen | kLabel) != (kFormat | kVersion | kMachine | kLabel | kGroups | kBookmarks)) {
            return std::nullopt;
        }
        SkipSpace();
        // Only white space may follow the closing brace. A second value or stray bytes after it
        // end the pass, though the object itself was read whole.
        if (m_at != m_text.size()) return std::nullopt;
        return state;
    }

  private:
    // The four white space characters of JSON and no others; any other byte stays for the caller
    // to judge.
    void SkipSpace() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++m_at;
        }
    }

    // On a mismatch only white space is consumed, so a caller can try one character and then
    // another at the same place, as List does with ']' before its first item.
    bool Eat(char c) {
        SkipSpace();
        if (m_at >= m_text.size() || m_text[m_at] != c) return false;
        ++m_at;
        return true;
    }

    // A key followed by its colon; plain printable ASCII only.
    bool Key(std::string_view& key) {
        // The key comes back as a slice of the text, without a copy. That works only because a
        // backslash is refused: an escaped key would need decoding before it could be compared
        // with the known names.
        if (!Eat('"')) return false;
        const std::size_t begin = m_at;
        while (m_at < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"') break;
            if (c < 0x20 || c >= 0x7F || c == '\\') return false;
            ++m_at;
        }
        if (m_at >= m_text.size()) return false;
        key = m_text.substr(begin, m_at - begin);
        ++m_at;
        return Eat(':');
    }

    // Copies runs of ordinary bytes in one append and stops only at a quote, a backslash or a
    // control character. For a\nb with the escape written out, it appends "a", then the line
    // break, then "b". On failure out may hold a part of the text.
    bool String(std::string& out) {
        out.clear();
        if (!Eat('"')) return false;
        bool wide = false;
        while (true) {
            const std::size_t begin = m_at;
            while (m_at < m_text.size()) {
                const auto c = static_cast<unsigned char>(m_text[m_at]);
                if (c == '"' || c == '\\' || c < 0x20) break;
                // Remembers whether a raw byte outside ASCII occurred, so that plain ASCII texts
                // skip the UTF-8 check at the end.
                wide |= c >= 0x80;
                ++m_at;
            }
            out.append(m_text, begin, m_at - begin);
            if (m_at >= m_text.size()) return false;
            // The run ended at one of three things: a quote closes the text, a backslash starts an
            // escape, and a raw control character fails below, as JSON allows it only escaped.
            const char c = m_text[m_at++];
            if (c == '"') break;
            if (c != '\\' || m_at >= m_text.size()) return false;
            switch (m_text[m_at++]) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    if (!UnicodeEscape(out)) return false;
                    break;
                default:
                    return false;
            }
        }
        // Escapes make whole characters, so the decoded bytes are UTF-8 exactly when the raw were.
        return !wide || IsValidUtf8(out);
    }

    // The four hex digits of a Unicode escape; the character goes to out as UTF-8.
    bool UnicodeEscape(std::string& out) {
        // The subtraction cannot wrap, as m_at does not pass the end of the text. Checking all
        // four digits at once lets the loop below read without a bounds test.
        if (m_text.size() - m_at < 4) return false;
        unsigned code = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = m_text[m_at++];
            code <<= 4;
            if (h >= '0' && h <= '9') {
                code |= unsigned(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                code |= unsigned(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                code |= unsigned(h - 'A' + 10);
            } else {
                return false;
            }
        }
        // Surrogate pairs are left to the general reader.
        if (code >= 0xD800 && code <= 0xDFFF) return false;
        // One, two or three bytes by size. 00E9 becomes C3 A9: E9 >> 6 is 3, giving C3, and the
        // low six bits 29 give A9. 20AC becomes E2 82 AC. Four digits reach at most FFFF, so no
        // fourth byte is needed.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // A text field: plain, or base64 under the name with "64".
    bool Text(bool encoded, std::string& out) {
        // The base64 letters go through String first, so escapes in them are resolved before
        // decoding. The decoded bytes get no UTF-8 check here, unlike a plain text.
        if (!String(out)) return false;
        if (!encoded) return true;
        std::optional<std::string> bytes = DecodeBase64(out);
        if (!bytes) return false;
        out = std::move(*bytes);
        return true;
    }

    // A non-negative integer without sign, fraction or exponent, that fits 19 digits.
    bool Integer(std::uint64_t& value) {
        SkipSpace();
        const std::size_t begin = m_at;
        value = 0;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            // A very long run of digits may wrap around here, which is defined for unsigned
            // numbers; the count of digits below then refuses it.
            value = value * 10 + std::uint64_t(m_text[m_at] - '0');
            ++m_at;
        }
        const std::size_t digits = m_at - begin;
        // The largest 19-digit number, 9999999999999999999, is below the 64-bit limit of
        // 18446744073709551615, so counting digits is enough to rule out overflow. A lone 0 passes
        // while 007 does not, and a minus sign leaves no digits at all.
        if (digits == 0 || digits > 19 || (digits > 1 && m_text[begin] == '0')) return false;
        if (m_at < m_text.size()) {
            const char next = m_text[m_at];
            if (next == '.' || next == 'e' || next == 'E') return false;
        }
        return true;
    }

    // Looks only at the word's own letters. In "truex" the x is left behind, and the caller's next
    // Eat for a comma or bracket fails on it. A text that ends early gives a shorter slice, which
    // does not match.
    bool Literal(std::string_view word) {
        SkipSpace();
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    bool Flag(bool& flag) {
        SkipSpace();
        if (Literal("true")) {
            flag = true;
        } else if (Literal("false")) {
            flag = false;
        } else {
            return false;
        }
        return true;
    }

    // Two shapes are read: [wall, counter, "machine"], or [wall, counter, null, "base64"] when the
    // machine's name is encoded. All three fields are assigned on success, so a caller may reuse
    // one stamp for several reads.
    bool ReadStamp(Stamp& stamp) {
        std::uint64_t wall = 0, counter = 0;
        if (!Eat('[') || !Integer(wall) || !Eat(',') || !Integer(counter) || !Eat(',')) {
            return false;
        }
        // Checked before the casts, which would otherwise cut the value silently: a counter of
        // 4294967296 would turn into 0.
        if (wall > std::uint64_t(kMaxWallMs) || counter > UINT32_MAX) return false;
        stamp.wallMs = std::int64_t(wall);
        stamp.counter = std::uint32_t(counter);
        SkipSpace();
        if (Literal("null")) {
            if (!Eat(',') || !Text(true, stamp.machine)) return false;
        } else if (!String(stamp.machine)) {
            return false;
        }
        return Eat(']');
    }

    // A list whose items each item() reads; false ends it unread.
    template <typename ReadItem>
    bool List(ReadItem item) {
        if (!Eat('[')) return false;
        // An empty list is settled before the loop, which expects an item after every comma. So
        // "[1,]" fails: the item reader is called at ']' and finds nothing to read.
        if (Eat(']')) return true;
        do {
            if (!item()) return false;
        } while (Eat(','));
        return Eat(']');
    }

    // The fields of an object, each handed to field(key) with the reader at its value.
    template <typename ReadField>
    bool Object(ReadField field) {
        if (!Eat('{')) return false;
        if (Eat('}')) return true;
        do {
            std::string_view key;
            // The reader of the field must consume the whole value, since the next thing expected
            // is a comma or the closing brace. Repeated keys are not noticed here; callers that
            // care use Once.
            if (!Key(key) || !field(key)) return false;
        } while (Eat(','));
        return Eat('}');
    }

    bool Groups(std::vector<SyncedGroup>& groups) {
        return List([&] {
            // The entry is added first and filled in place. The reference stays good because the
            // vector grows again only when the next item starts. The flags are new for each group.
            SyncedGroup& group = groups.emplace_back();
            bool name = false, changed = false, deleted = false, to = false;
            return Object([&](std::string_view key) {
                       if (key == "name" || key == "name64") {
                           // Once stands first, so a repeated field fails before its value is read
                           // over the earlier one.
                           return Once(name) && Text(key.size() > 4, group.name);
                       }
                       if (key == "to" || key == "to64") {
                           return Once(to) && Text(key.size() > 2, group.to);
                       }
                       if (key == "changed") return Once(changed) && ReadStamp(group.changed);
                       if (key == "deleted") return Once(deleted) && Flag(group.deleted);
                       return SkipValue(0);
                   }) &&
                   name && changed;
        });
    }

    bool Bookmarks(std::vector<SyncedBookmark>& bookmarks) {
        return List([&] {
            SyncedBookmark& bookmark = bookmarks.emplace_back();
            // One flag for each known field, fresh for every bookmark. They catch repeats, and
            // some also serve after the object is read to tell whether a required field was there.
            // That final test accepts a missing url only for a deleted bookmark, and it waits for
            // the end because "deleted" may come after the other fields.
            bool group = false, name = false, url = false, from = false, changed = false,
                 seen = false, deleted = false, of = false, note = false, noteChanged = false,
                 keyword = false, keywordChanged = false, tags = false, added = false,
                 edited = false, toGroup = false, toName = false;
            Stamp version;
            SyncedDetails& details = bookmark.details;
            return Object([&](std::string_view key) {
                       if (key == "of") return Once(of) && ReadStamp(bookmark.of);
                       if (key == "toGroup" || key == "toGroup64") {
                           return Once(toGroup) && Text(key.size() > 7, bookmark.toGroup);
                       }
                       if (key == "toName" || key == "toName64") {
                           return Once(toName) && Text(key.size() > 6, bookmark.toName);
                       }
                       if (key == "note" || key == "note64") {
                           return Once(note) && Text(key.size() > 4, details.note);
                       }
                       if (key == "noteChanged") {
                           return Once(noteChanged) && ReadStamp(details.noteChanged);
                       }
                       if (key == "keyword" || key == "keyword64") {
                           return Once(keyword) && Text(key.size() > 7, details.keyword);
                       }
                       if (key == "keywordChanged") {
                           return Once(keywordChanged) && ReadStamp(details.keywordChanged);
                       }
                       if (key == "tags") return Once(tags) && Tags(details.tags);
                       if (key == "added") return Once(added) && Seconds(details.added);
                       if (key == "edited") return Once(edited) && Seconds(details.edited);
                       if (key == "group" || key == "group64") {
                           return Once(group) && Text(key.size() > 5, bookmark.group);
                       }
                       if (key == "name" || key == "name64") {
                           return Once(name) && Text(key.size() > 4, bookmark.name);
                       }
                       if (key == "url" || key == "url64") {
                           return Once(url) && Text(key.size() > 3, bookmark.url);
                       }
                       if (key == "from" || key == "from64") {
                           return Once(from) && Text(key.size() > 4, bookmark.from);
                       }
                       if (key == "changed") return Once(changed) && ReadStamp(bookmark.changed);
                       if (key == "deleted") return Once(deleted) && Flag(bookmark.deleted);
                       if (key == "seen") {
                           // Each version goes through Know instead of being appended directly, so
                           // bookmark.seen is built by the same function for every entry. The one
                           // stamp declared above is reused, as ReadStamp overwrites it whole.
                           return Once(seen) && List([&] {
                                      if (!ReadStamp(version)) return false;
                                      Know(bookmark.seen, version);
                                      return true;
                                  });
                       }
                       return SkipValue(0);
                   }) &&
                   group && name && changed && (url || bookmark.deleted);
        });
    }

    bool Tags(std::vector<SyncedTag>& tags) {
        // Only the text is required: a tag without "changed" or "removed" keeps the values its
        // entry was created with.
        return List([&] {
            SyncedTag& tag = tags.emplace_back();
            bool text = false, changed = false, removed = false;
            return Object([&](std::string_view key) {
                       if (key == "tag" || key == "tag64") {
                           return Once(text) && Text(key.size() > 3, tag.text);
                       }
                       if (key == "changed") return Once(changed) && ReadStamp(tag.changed);
                       if (key == "removed") return Once(removed) && Flag(tag.removed);
                       return SkipValue(0);
                   }) &&
                   text;
        });
    }

    // Seconds since 1970 as the writer puts them (a positive number).
    bool Seconds(std::int64_t& seconds) {
        // Going through Integer means a sign, a fraction or an exponent ends the pass. The upper
        // limit is tested while the value is still unsigned, before it is stored as a signed
        // number.
        std::uint64_t value = 0;
        if (!Integer(value) || value > std::uint64_t(kMaxWallMs)) return false;
        seconds = std::int64_t(value);
        return true;
    }

    // A field met the first time (a second one, or its other spelling, is left to the general
    // reader).
    static bool Once(bool& met) {
        if (met) return false;
        met = true;
        return true;
    }

    // Any value of a field this version does not know, checked as strictly as the rest.
    bool SkipValue(int depth) {
        // Lists and objects call back here one level deeper, so the limit bounds the recursion and
        // a file of endless opening brackets cannot exhaust the stack. Depth counts from the
        // unknown field itself, wherever in the file that is.
        if (depth > 64) return false;
        SkipSpace();
        if (m_at >= m_text.size()) return false;
        switch (m_text[m_at]) {
            case '"':
                // The text is decoded only to check it; the result is overwritten by the next one
                // skipped.
                return String(m_scratch);
            case '[':
                return List([&] { return SkipValue(depth + 1); });
            case '{':
                return Object([&](std::string_view) { return SkipValue(depth + 1); });
            case 't':
                return Literal("true");
            case 'f':
                return Literal("false");
            case 'n':
                return Literal("null");
            default: {
                // Whatever starts with no known letter or bracket must be a plain non-negative
                // integer. A negative number or a fraction in an unknown field is valid JSON but
                // still sends the file to the general reader.
                std::uint64_t ignored = 0;
                return Integer(ignored);
            }
        }
    }

    std::string_view m_text;
    // Position of the next unread byte, between 0 and the text's size. It moves only forward:
    // nothing is read twice.
    std::size_t m_at = 0;
    // Kept as a member so that skipping many texts reuses one buffer's memory.
    std::string m_scratch;
};

}  // namespace

std::optional<MachineState> ReadInOnePass(std::string_view bytes) {
    // The reader lives only for this call, and the texts it returns are copies, not views. An
    // empty result means that this pass gave up, which is not yet a verdict that the file is bad.
    return QuickReader(bytes).Read();
}

}  // namespace vmsync
