#pragma once
// The native messaging host's protocol: what the browser extension may ask of the store, and
// nothing else. A message is a 32-bit length in the machine's byte order, then that many bytes
// of UTF-8 JSON; browsers frame both directions so. Every answer carries the protocol's
// version; an unknown or malformed message gets an error answer, never a crash or a hang.
// Nothing a message says names a file, a program or a network address to the host.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bridge {

inline constexpr int kProtocolVersion = 1;
// A request is at most this long; a longer one is skipped unread and answered with an error.
inline constexpr std::size_t kMaxRequestBytes = 64 * 1024;
// Answers stay below the browsers' 1 MB limit for a message from the host: lists are cut to
// fit, and the answer says "more".
inline constexpr std::size_t kMaxAnswerBytes = 1000 * 1000 - 1024;
// The most bookmarks a search or a lookup lists.
inline constexpr std::size_t kMaxListed = 200;

struct StoredLink {
    std::string group;
    std::string name;
    std::string url;
    std::vector<std::string> tags;
    std::string note;
};

struct AddLink {
    std::string url;
    std::string name;   // empty: the address
    std::string group;  // empty: the group last shown
    std::string tags;   // as the user typed them ("a, b"), read by the store's tag rule
    std::string note;
};

struct AddOutcome {
    bool stored = false;
    std::string reason;  // why the store refused, in the window's words
    StoredLink link;     // as stored, with its "NAME (2)" when renamed
};

// The store operations the host may use; the program implements them over its store rules.
class BridgeStore {
  public:
    virtual ~BridgeStore() = default;
    virtual std::vector<std::string> Groups() = 0;
    virtual std::string LastGroup() = 0;
    // The bookmarks whose address is this one.
    virtual std::vector<StoredLink> Lookup(const std::string& url) = 0;
    virtual AddOutcome Add(const AddLink& link) = 0;
    // The matches of Find's rules (#tag included), at most limit of them.
    virtual std::vector<StoredLink> Search(const std::string& words, std::size_t limit) = 0;
};

// The frame of one message: its length in the machine's byte order, then its bytes.
std::string Frame(std::string_view message);

// Takes the bytes as they arrive, in pieces of any size, and gives back whole messages.
class FrameReader {
  public:
    struct Message {
        std::string bytes;
        bool tooLong = false;  // over kMaxRequestBytes: skipped, bytes empty
    };
    void Feed(std::string_view bytes);
    std::optional<Message> Next();
    // True when the bytes stopped inside a message.
    bool InsideMessage() const;

  private:
    std::string m_buffer;
    std::size_t m_skipping = 0;  // bytes of an over-long message still to drop
};

// One request's answer (JSON text, below kMaxAnswerBytes).
std::string Answer(std::string_view request, BridgeStore& store);
// The answer to a request over kMaxRequestBytes.
std::string TooLongAnswer();

// Reads requests with read (bytes read, 0 at the end, negative on a failure) and writes each
// answer framed with write, until the input ends. Returns 0, or 1 when writing failed.
int RunHost(const std::function<long(char*, std::size_t)>& read,
            const std::function<bool(std::string_view)>& write, BridgeStore& store);

}  // namespace bridge
