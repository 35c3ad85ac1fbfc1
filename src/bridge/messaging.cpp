// The host's framing and its four requests. Texts from the store are bytes: what is not
// UTF-8 is shown with U+FFFD in the browser, as JSON cannot carry it.

#include "bridge/messaging.h"

#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "bridge/link.h"

namespace bridge {
namespace {

using nlohmann::json;

// Turns a byte stream of framed requests into framed JSON answers. RunHost reads pieces into a
// FrameReader, takes out each complete message, passes it to Answer and writes the framed result
// before handling the next one. Answer checks the form and version, then picks a handler by the
// request's name; handlers reach bookmarks only through BridgeStore. Answers start from Base and
// end in Dump, and exceptions thrown while a handler runs become error answers, so the loop goes
// on to the next request.
std::string Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Copies the request's id so the caller can match the answer to it. An id that is an object, a
// list or a boolean is left out. The request may itself be null or a list, as error answers come
// through here too, hence the is_object test before the lookup.
json Base(const json& request) {
    json answer = json::object();
    answer["version"] = kProtocolVersion;
    if (request.is_object() && request.contains("id")) {
        const json& id = request["id"];
        if (id.is_string() || id.is_number() || id.is_null()) answer["id"] = id;
    }
    return answer;
}

std::string Error(const json& request, std::string_view code, std::string_view message) {
    json answer = Base(request);
    answer["ok"] = false;
    answer["error"] = code;
    answer["message"] = message;
    return Dump(answer);
}

// Empty tags and an empty note are left out, so a reader must take a missing key as empty.
json LinkJson(const StoredLink& link) {
    json out = {{"group", link.group}, {"name", link.name}, {"url", link.url}};
    if (!link.tags.empty()) out["tags"] = link.tags;
    if (!link.note.empty()) out["note"] = link.note;
    return out;
}

// The answer with the items under key, as many as fit below the bound ("more" when cut).
template <typename Item, typename ToJson>
std::string Listing(json answer, const char* key, const std::vector<Item>& items, bool more,
                    ToJson toJson) {
    answer["ok"] = true;
    answer[key] = json::array();
    answer["more"] = false;
    // Counts bytes instead of dumping the whole answer for each item. The start is the answer with
    // an empty list, plus 16 to spare; each item adds its own text and one byte for a comma. A
    // 100-byte start counts as 116, and a 50-byte item brings it to 167.
    std::size_t size = Dump(answer).size() + 16;
    json& list = answer[key];
    for (const Item& item : items) {
        json value = toJson(item);
        const std::size_t length = Dump(value).size() + 1;
        // Stops at the first item that does not fit, even if a later one would, so the list is an
        // unbroken beginning of items. It can be empty with "more" true.
        if (size + length > kMaxAnswerBytes) {
            more = true;
            break;
        }
        size += length;
        list.push_back(std::move(value));
    }
    answer["more"] = more;
    return Dump(answer);
}

// A field that must be a string when present; nothing when it is absent.
bool StringField(const json& request, const char* key, std::string& out) {
    // True here leaves out as it was, so a caller that needs the field must also test for empty.
    // The contains test has to come first, since [] on a const object needs the key to exist. A
    // JSON null counts as present and is refused.
    if (!request.contains(key)) return true;
    if (!request[key].is_string()) return false;
    out = request[key].get<std::string>();
    return true;
}

std::string Groups(const json& request, BridgeStore& store) {
    json answer = Base(request);
    // Set before Listing, so its bytes count towards the size bound. Groups are cut by that bound
    // alone, not by kMaxListed.
    answer["last"] = store.LastGroup();
    return Listing(std::move(answer), "groups", store.Groups(), false,
                   [](const std::string& group) { return json(group); });
}

std::string Lookup(const json& request, BridgeStore& store) {
    std::string url;
    if (!StringField(request, "url", url) || url.empty()) {
        return Error(request, "bad-field", "lookup needs \"url\", a string");
    }
    std::vector<StoredLink> found = store.Lookup(url);
    const bool more = found.size() > kMaxListed;
    if (more) found.resize(kMaxListed);
    return Listing(Base(request), "found", found, more, LinkJson);
}

std::string Search(const json& request, BridgeStore& store) {
    std::string words;
    if (!StringField(request, "words", words)) {
        return Error(request, "bad-field", "search needs \"words\", a string");
    }
    std::size_t limit = kMaxListed;
    if (request.contains("limit")) {
        const json& value = request["limit"];
        // Refuses 0, negatives, 2.5 and "5" alike. Larger whole numbers are lowered, not refused:
        // 500 becomes 200, while 5 stays 5.
        if (!value.is_number_integer() || value.get<long long>() < 1) {
            return Error(request, "bad-field", "\"limit\" is a whole number above 0");
        }
        limit = std::min<std::size_t>(kMaxListed, value.get<unsigned long long>());
    }
    // One more than wanted is asked for, to learn whether matches were left out. With a limit of
    // 200, a result of 201 sets "more" and is cut to 200; exactly 200 leaves it false.
    std::vector<StoredLink> found = store.Search(words, limit + 1);
    const bool more = found.size() > limit;
    if (more) found.resize(limit);
    return Listing(Base(request), "results", found, more, LinkJson);
}

// Field types, the address and its scheme are all checked before store.Add, so a request refused
// by these checks changes nothing in the store.
std::string Add(const json& request, BridgeStore& store) {
    AddLink link;
    if (!StringField(request, "url", link.url) || !StringField(request, "name", link.name) ||
        !StringField(request, "group", link.group) || !StringField(request, "note", link.note)) {
        return Error(request, "bad-field", "\"url\", \"name\", \"group\" and \"note\" are strings");
    }
    if (request.contains("tags")) {
        const json& tags = request["tags"];
        if (tags.is_string()) {
            link.tags = tags.get<std::string>();
        } else if (tags.is_array()) {
            for (const json& tag : tags) {
                if (!tag.is_string()) return Error(request, "bad-field", "tags are strings");
                // A list is joined into the form a user types: ["a", "b"] becomes "a, b", so both
                // forms reach the store as one string.
                if (!link.tags.empty()) link.tags += ", ";
                link.tags += tag.get<std::string>();
            }
        } else {
            return Error(request, "bad-field", "\"tags\" is a string or a list of strings");
        }
    }
    if (link.url.empty()) return Error(request, "bad-field", "add needs \"url\", a string");
    if (!IsAcceptedWebAddress(link.url)) {
        return Error(request, "refused-address",
                     "only http, https and ftp addresses without control characters are added");
    }
    const AddOutcome outcome = store.Add(link);
    if (!outcome.stored) return Error(request, "store-refused", outcome.reason);
    json answer = Base(request);
    answer["ok"] = true;
    answer["bookmark"] = LinkJson(outcome.link);
    std::string text = Dump(answer);
    if (text.size() > kMaxAnswerBytes) {
        // Stored all the same; a name or address of a megabyte is not sent back.
        answer["bookmark"] = {{"group", outcome.link.group}};
        answer["more"] = true;
        text = Dump(answer);
    }
    return text;
}

// Takes no store, so it can be answered even when the store cannot be opened.
std::string Hello(const json& request) {
    json answer = Base(request);
    answer["ok"] = true;
    answer["program"] = "Vellumark";
    answer["versions"] = json::array({kProtocolVersion});
    answer["requests"] = json::array({"hello", "groups", "lookup", "add", "search"});
    return Dump(answer);
}

}  // namespace

std::string Frame(std::string_view message) {
    const auto length = static_cast<std::uint32_t>(message.size());
    std::string out(sizeof length, '\0');
    std::memcpy(out.data(), &length, sizeof length);
    out.append(message);
    return out;
}

void FrameReader::Feed(std::string_view bytes) {
    // Bytes still owed to an over-long message are dropped first; what remains starts at the next
    // frame's length. With 60000 to skip, a piece of 16384 is dropped whole and leaves 43616.
    if (m_skipping > 0) {
        const std::size_t dropped = std::min(m_skipping, bytes.size());
        m_skipping -= dropped;
        bytes.remove_prefix(dropped);
    }
    m_buffer.append(bytes);
}

std::optional<FrameReader::Message> FrameReader::Next() {
    // While m_skipping is above 0 the buffer is empty, because Next and Feed discard all they hold
    // until the skip is done.
    if (m_skipping > 0 || m_buffer.size() < sizeof(std::uint32_t)) return std::nullopt;
    std::uint32_t length = 0;
    std::memcpy(&length, m_buffer.data(), sizeof length);
    if (length > kMaxRequestBytes) {
        // Answered at once; its bytes are dropped as they arrive, never kept.
        const std::size_t have = m_buffer.size() - sizeof length;
        const std::size_t dropped = std::min<std::size_t>(have, length);
        // For a length of 70000 with 10000 bytes at hand, 60000 remain to skip. If the whole
        // message is already here, this is 0 and the bytes after it stay for the next call.
        m_skipping = length - dropped;
        m_buffer.erase(0, sizeof length + dropped);
        return Message{{}, true};
    }
    // The length stays in the buffer and is read again once more bytes come. A length of 0 passes
    // and gives an empty message, which Answer reports as bad-json.
    if (m_buffer.size() - sizeof length < length) return std::nullopt;
    Message message{m_buffer.substr(sizeof length, length), false};
    m_buffer.erase(0, sizeof length + length);
    return message;
}

// Meaningful once Next has returned nothing; before that, a whole message still waiting also
// counts as inside.
bool FrameReader::InsideMessage() const {
    return m_skipping > 0 || !m_buffer.empty();
}

std::string TooLongAnswer() {
    return Error(json(), "too-long", "a request is at most 65536 bytes");
}

std::string Answer(std::string_view text, BridgeStore& store) {
    // The false makes a parse failure return a discarded value instead of throwing, as this line
    // is outside the try below.
    const json request = json::parse(text, nullptr, false);
    if (request.is_discarded()) return Error(json(), "bad-json", "the request is not JSON");
    if (!request.is_object()) return Error(request, "bad-json", "a request is a JSON object");
    if (!request.contains("version") || !request["version"].is_number_integer() ||
        request["version"].get<long long>() != kProtocolVersion) {
        json answer = json::parse(Error(request, "bad-version", "this host speaks version 1"));
        answer["versions"] = json::array({kProtocolVersion});
        return Dump(answer);
    }
    if (!request.contains("request") || !request["request"].is_string()) {
        return Error(request, "unknown-request", "the request names no \"request\"");
    }
    const std::string name = request["request"].get<std::string>();
    try {
        if (name == "hello") return Hello(request);
        if (name == "groups") return Groups(request, store);
        if (name == "lookup") return Lookup(request, store);
        if (name == "add") return Add(request, store);
        if (name == "search") return Search(request, store);
    } catch (const std::exception& failure) {
        return Error(request, "store-failed", failure.what());
    }
    return Error(request, "unknown-request", "requests are hello, groups, lookup, add, search");
}

int RunHost(const std::function<long(char*, std::size_t)>& read,
            const std::function<bool(std::string_view)>& write, BridgeStore& store) {
    FrameReader reader;
    char buffer[16 * 1024];
    for (;;) {
        const long got = read(buffer, sizeof buffer);
        // The end of input and a failed read both return 0, and a message cut off there gets no
        // answer.
        if (got <= 0) return 0;
        reader.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        // One read may hold several messages or just part of one. Taking them all now matters: a
        // second request left in the buffer would wait until more bytes arrived.
        while (std::optional<FrameReader::Message> message = reader.Next()) {
            const std::string answer =
                message->tooLong ? TooLongAnswer() : Answer(message->bytes, store);
            if (!write(Frame(answer))) return 1;
        }
    }
}

}  // namespace bridge
