// The host's protocol through a pipe: framing split across reads, a length over the bound,
// bad JSON, every request, answers below the browsers' limit.

#include "bridge/messaging.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;

// Drives the native messaging host from end to end in this process, with a store in memory in
// place of the real one. A test frames its requests, RunOverPipes feeds them to RunHost through
// one pipe and collects the answers from another, and the parsed answers come back in the order
// they were sent. FakeStore records what reaches it, so a test can check both the answer and what
// the host asked of the store. RunHost works on the calling thread; the two helper threads touch
// the pipes and not the store, so its fields need no lock.
class FakeStore : public bridge::BridgeStore {
  public:
    std::vector<std::string> groups = {"Work", "Reading"};
    std::vector<bridge::StoredLink> links = {
        {"Work", "Example", "https://example.org/", {"a"}, "note"},
        {"Reading", "Other", "https://example.net/", {}, ""},
    };
    // Filled before refuse is looked at, so a refused addition shows here too. An empty list
    // therefore proves that the host turned the request away by itself.
    std::vector<bridge::AddLink> added;
    // Empty means that additions succeed; other text becomes the reason of the refusal.
    std::string refuse;
    // The limit as the host passed it on, which differs from the one in the request: see
    // EveryRequest.
    std::size_t lastLimit = 0;

    std::vector<std::string> Groups() override { return groups; }
    std::string LastGroup() override { return "Reading"; }
    std::vector<bridge::StoredLink> Lookup(const std::string& url) override {
        std::vector<bridge::StoredLink> found;
        for (const auto& link : links) {
            if (link.url == url) found.push_back(link);
        }
        return found;
    }
    bridge::AddOutcome Add(const bridge::AddLink& link) override {
        added.push_back(link);
        if (!refuse.empty()) return {false, refuse, {}};
        // An addition without a group lands in "Reading", the same group LastGroup names.
        return {
            true, "", {link.group.empty() ? "Reading" : link.group, link.name, link.url, {}, ""}};
    }
    std::vector<bridge::StoredLink> Search(const std::string& words, std::size_t limit) override {
        lastLimit = limit;
        // A way for a test to make the store throw: the host has to turn the exception into an
        // answer and go on with the next request.
        if (words == "throw") throw std::runtime_error("the store is locked");
        std::vector<bridge::StoredLink> found;
        // Gives as many results as asked for, up to 1000, whatever the words are. With over 5000
        // bytes in an address, 200 results already pass a million bytes, which is what the test of
        // long lists needs.
        for (std::size_t i = 0; i < std::min<std::size_t>(limit, 1000); ++i) {
            found.push_back({"G",
                             "Name " + std::to_string(i),
                             "https://example.org/" + std::string(5000, 'x'),
                             {},
                             ""});
        }
        return found;
    }
};

// The four bytes of a length in the machine's own byte order, as native messaging has it. Unlike
// Frame it takes no message, so a test can announce a length that does not match what follows.
std::string Length(std::uint32_t length) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &length, 4);
    return bytes;
}

// Runs the host over a pair of pipes; writer gets the host's input end and sends in pieces.
std::vector<json> RunOverPipes(FakeStore& store, const std::vector<std::string>& pieces) {
    int in[2];
    int out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    // A pipe holds a limited number of bytes and a write to a full one waits. Sending from a
    // thread of its own lets the host read while the pieces are still going in; on one thread a
    // long request would block for good.
    std::thread writer([&] {
        for (const std::string& piece : pieces) {
            EXPECT_EQ(write(in[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
        }
        // Closing the write end is what the host sees as the end of its input; without it RunHost
        // would wait for another request.
        close(in[1]);
    });
    std::string answers;
    // Empties the answers while the host runs, as a long answer would otherwise fill the pipe and
    // block the host in its write. The loop ends when read gives 0, which needs the write end to
    // be closed.
    std::thread reader([&] {
        char buffer[65536];
        ssize_t got;
        while ((got = read(out[0], buffer, sizeof buffer)) > 0) answers.append(buffer, got);
    });
    const int rc = bridge::RunHost(
        [&](char* buffer, std::size_t size) {
            // Passes on what read returns unchanged: 0 at the end of the input, a negative number
            // on an error, and otherwise possibly fewer bytes than asked for.
            return static_cast<long>(read(in[0], buffer, size));
        },
        [&](std::string_view bytes) {
            return write(out[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        },
        store);
    EXPECT_EQ(rc, 0);
    // Has to come before the reader is joined: the reader waits for the end of the pipe, and that
    // comes when its last write end is closed.
    close(out[1]);
    writer.join();
    reader.join();
    // Closed after the writer is done, as a write to a pipe nobody can read from raises SIGPIPE,
    // which ends the process by default.
    close(in[0]);
    close(out[0]);
    std::vector<json> parsed;
    std::size_t at = 0;
    // Takes the answers apart again: four bytes of length, then that many bytes of JSON. An answer
    // of 20 bytes at the start puts the next one at 24.
    while (at + 4 <= answers.size()) {
        std::uint32_t length;
        std::memcpy(&length, answers.data() + at, 4);
        // Checked for the answers of every test that comes through here, not just for the test of
        // long lists.
        EXPECT_LT(length, 1000u * 1000u);
        parsed.push_back(json::parse(answers.substr(at + 4, length)));
        at += 4 + length;
    }
    // Bytes left over would mean half a frame or a wrong length at the end.
    EXPECT_EQ(at, answers.size());
    return parsed;
}

std::string Framed(const json& request) {
    return bridge::Frame(request.dump());
}

// The bounds of a message come from its length and not from how the bytes arrive. The ids, one a
// number and one a string, must come back with the type they had.
TEST(NativeHost, FramingSplitAcrossReadsAndTwoInOneRead) {
    FakeStore store;
    const std::string one = Framed({{"version", 1}, {"id", 1}, {"request", "groups"}});
    const std::string two = Framed({{"version", 1}, {"id", "b"}, {"request", "hello"}});
    std::vector<std::string> pieces;
    // Six bytes are the four of the length and the first two of the JSON, so the message itself is
    // split as well.
    for (char c : one.substr(0, 6)) pieces.emplace_back(1, c);  // the length byte by byte
    // The rest of the first request and the whole second one go out in one write; bytes read
    // beyond the first message must be kept for the next.
    pieces.push_back(one.substr(6) + two);
    const std::vector<json> answers = RunOverPipes(store, pieces);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["id"], 1);
    EXPECT_EQ(answers[0]["groups"], json({"Work", "Reading"}));
    EXPECT_EQ(answers[0]["last"], "Reading");
    EXPECT_EQ(answers[1]["id"], "b");
    EXPECT_EQ(answers[1]["program"], "Vellumark");
    EXPECT_EQ(answers[1]["versions"], json({1}));
}

// The request is one byte over the bound. The host has to read past its whole body, or it would
// take blanks from the middle of it for the next length and lose step with the sender.
TEST(NativeHost, OverLongRequestIsSkippedAndTheNextOneAnswered) {
    FakeStore store;
    const std::string big(bridge::kMaxRequestBytes + 1, ' ');
    const std::vector<json> answers =
        RunOverPipes(store, {Length(static_cast<std::uint32_t>(big.size())), big.substr(0, 1000),
                             big.substr(1000), Framed({{"version", 1}, {"request", "hello"}})});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["ok"], false);
    EXPECT_EQ(answers[0]["error"], "too-long");
    EXPECT_EQ(answers[1]["ok"], true);
}

// Announces 4,294,967,295 bytes and sends three. The refusal rests on the length alone, and the
// end of the input while the rest is being skipped is no error: RunHost still returns 0.
TEST(NativeHost, HugeLengthThenEndOfInputEndsQuietly) {
    FakeStore store;
    const std::vector<json> answers = RunOverPipes(store, {Length(0xffffffffu), "abc"});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["error"], "too-long");
}

// Ten bytes are announced and five come. Without the whole message there is nothing to answer,
// unlike an over-long one, whose length is enough to refuse it.
TEST(NativeHost, MessageCutShortAtTheEndGetsNoAnswer) {
    FakeStore store;
    EXPECT_TRUE(RunOverPipes(store, {Length(10) + "{\"ver"}).empty());
}

TEST(NativeHost, MalformedAndUnknownMessagesGetErrorAnswers) {
    struct Case {
        const char* what;
        std::string message;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "bad-json"},
        {"not JSON", "{version:1}", "bad-json"},
        {"not UTF-8", "{\"version\":1,\"request\":\"search\",\"words\":\"\xff\"}", "bad-json"},
        {"an array", "[1,2]", "bad-json"},
        {"deeply nested", std::string(60000, '['), "bad-json"},
        {"no version", R"({"request":"groups"})", "bad-version"},
        {"other version", R"({"version":2,"request":"groups"})", "bad-version"},
        {"version a string", R"({"version":"1","request":"groups"})", "bad-version"},
        {"no request", R"({"version":1})", "unknown-request"},
        {"unknown request", R"({"version":1,"request":"open","path":"/etc/passwd"})",
         "unknown-request"},
        {"run a program", R"({"version":1,"request":"exec","command":"rm -rf ~"})",
         "unknown-request"},
        {"lookup without url", R"({"version":1,"request":"lookup"})", "bad-field"},
        {"lookup url a number", R"({"version":1,"request":"lookup","url":5})", "bad-field"},
        {"add without url", R"({"version":1,"request":"add","name":"x"})", "bad-field"},
        {"add name a list", R"({"version":1,"request":"add","url":"https://a.org/","name":[]})",
         "bad-field"},
        {"add tags a number", R"({"version":1,"request":"add","url":"https://a.org/","tags":3})",
         "bad-field"},
        {"add file:", R"({"version":1,"request":"add","url":"file:///etc/passwd"})",
         "refused-address"},
        {"add javascript:", R"json({"version":1,"request":"add","url":"javascript:alert(1)"})json",
         "refused-address"},
        {"search limit 0", R"({"version":1,"request":"search","words":"a","limit":0})",
         "bad-field"},
        {"search words a list", R"({"version":1,"request":"search","words":[]})", "bad-field"},
        {"store fails", R"({"version":1,"request":"search","words":"throw"})", "store-failed"},
    };
    // One host gets all the cases in a row, so a bad message must also leave the stream in step
    // for the one after it.
    FakeStore store;
    std::vector<std::string> pieces;
    // Framed as raw text, as Framed takes a JSON value and could not carry text that does not
    // parse.
    for (const Case& c : cases) pieces.push_back(bridge::Frame(c.message));
    const std::vector<json> answers = RunOverPipes(store, pieces);
    // Stops the test on a mismatch, as the loop below pairs answers and cases by index.
    ASSERT_EQ(answers.size(), std::size(cases));
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(answers[i]["version"], 1);
        EXPECT_EQ(answers[i]["ok"], false);
        EXPECT_EQ(answers[i]["error"], cases[i].error);
        EXPECT_TRUE(answers[i]["message"].is_string());
    }
    // The cases with a bad field or a refused address were turned away before the store's Add was
    // called.
    EXPECT_TRUE(store.added.empty());
}

TEST(NativeHost, EveryRequest) {
    FakeStore store;
    const std::vector<json> answers = RunOverPipes(
        store,
        {Framed({{"version", 1}, {"request", "lookup"}, {"url", "https://example.org/"}}),
         Framed({{"version", 1}, {"request", "lookup"}, {"url", "https://nowhere.example/"}}),
         Framed({{"version", 1},
                 {"request", "add"},
                 {"url", "https://example.com/"},
                 {"name", "Page"},
                 {"group", "Work"},
                 {"tags", {"x", "y z"}},
                 {"note", "selected text"}}),
         Framed({{"version", 1},
                 {"request", "add"},
                 {"url", "https://example.com/2"},
                 {"tags", "a, b"}}),
         Framed({{"version", 1}, {"request", "search"}, {"words", "name"}, {"limit", 3}})});
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0]["found"], json::array({{{"group", "Work"},
                                                 {"name", "Example"},
                                                 {"url", "https://example.org/"},
                                                 {"tags", {"a"}},
                                                 {"note", "note"}}}));
    // An address that is not stored is a success with an empty list, not an error.
    EXPECT_EQ(answers[1]["found"], json::array());
    EXPECT_EQ(answers[2]["bookmark"]["group"], "Work");
    EXPECT_EQ(answers[3]["bookmark"]["group"], "Reading");
    ASSERT_EQ(store.added.size(), 2u);
    // Tags sent as a list reach the store as one text joined by a comma and a blank, with the
    // blank inside "y z" kept. Tags sent as text, as in the next addition, pass through unchanged.
    EXPECT_EQ(store.added[0].tags, "x, y z");
    EXPECT_EQ(store.added[0].note, "selected text");
    EXPECT_EQ(store.added[1].tags, "a, b");
    EXPECT_EQ(answers[4]["results"].size(), 3u);
    EXPECT_EQ(answers[4]["more"], true);
    // The host asks for one result more than the request allows. With a limit of 3 it asks for 4,
    // gets 4, gives back 3 and knows from the fourth that "more" is true.
    EXPECT_EQ(store.lastLimit, 4u);
}

// A refusal the store returns is "store-refused" with the store's own words; an exception, as in
// the cases above, is "store-failed".
TEST(NativeHost, StoreRefusalIsSaidInTheAnswer) {
    FakeStore store;
    store.refuse = "The store can only be read.";
    const std::vector<json> answers = RunOverPipes(
        store, {Framed({{"version", 1}, {"request", "add"}, {"url", "https://example.com/"}})});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["error"], "store-refused");
    EXPECT_EQ(answers[0]["message"], "The store can only be read.");
}

TEST(NativeHost, LongListsAreCutBelowTheBrowsersLimit) {
    FakeStore store;
    // Over 1.5 million bytes of names; with the two groups already there the store has 302.
    for (int i = 0; i < 300; ++i)
        store.groups.push_back(std::string(5000, 'g') + std::to_string(i));
    const std::vector<json> answers =
        RunOverPipes(store, {Framed({{"version", 1}, {"request", "groups"}}),
                             Framed({{"version", 1}, {"request", "search"}, {"words", "x"}})});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["more"], true);
    // Fewer than 200 such names fit into a million bytes, so the list must have been cut. The
    // lower bound sees to it that it is not cut far more than needed.
    EXPECT_LT(answers[0]["groups"].size(), 302u);
    EXPECT_GT(answers[0]["groups"].size(), 100u);
    EXPECT_EQ(answers[1]["more"], true);
    EXPECT_LT(answers[1]["results"].size(), bridge::kMaxListed);
}

}  // namespace
