// The format readers at 100,000 bookmarks each (each under a second), with tags, notes and
// dates, in 1,000 folders where the format has folders; and the Vellumark JSON export of a
// million bookmarks (under a second and a half).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interchange/formats.h"
#include "interchange/vellumarkjson.h"
#include "interchange/xbel.h"

namespace {

// Times interchange's readers and its JSON writer on inputs built in memory. Each reader benchmark
// makes its whole export file as one string, either by hand in the browser's or service's layout
// or with interchange's own writers, and keeps it in a static, so the repeated calls the library
// makes to settle the iteration count reuse it and the building stays outside the timed loop. Read
// then passes that string to ReadLinksFile and checks the origin it reports and the number of
// links.
constexpr int kFolders = 1000;
// Must stay a multiple of kFolders: the Firefox and Falkon builders write kLinks / kFolders links
// per folder (100 here), and a remainder would be dropped and reported by Read as lost links.
constexpr int kLinks = 100'000;

struct Collection {
    std::vector<std::string> groups;
    std::vector<CBookmark> bookmarks;
};

// Needs at least 100 links, as fewer give no folders and a modulo by zero. Links are dealt round
// the folders, so a group's bookmarks don't lie together: of 100,000 links in 1,000 folders, link
// 1005 goes to folder 5, a hundred pages after link 5's.
Collection Make(int links) {
    Collection c;
    const int folders = links / 100;
    for (int f = 0; f < folders; ++f) c.groups.push_back("Folder " + std::to_string(f) + " / Sub");
    for (int i = 0; i < links; ++i) {
        const int f = i % folders;
        CBookmark bookmark{"https://example.com/" + std::to_string(f) +
                               "/page?id=" + std::to_string(i) + "&lang=en",
                           "Link " + std::to_string(i) + " of folder " + std::to_string(f),
                           c.groups[static_cast<std::size_t>(f)]};
        // Only even links carry details, so both kinds of bookmark are covered; link 52 gets the
        // tags news and tag2.
        if (i % 2 == 0) {
            bookmark.m_details = CDetailsRef(CDetails{{"news", "tag" + std::to_string(i % 50)},
                                                      "A note on link " + std::to_string(i),
                                                      "",
                                                      1700000000 + i,
                                                      1700000500 + i});
        }
        c.bookmarks.push_back(std::move(bookmark));
    }
    return c;
}

// Built on first use and shared by the XBEL and Vellumark JSON inputs.
const Collection& Large() {
    static const Collection c = Make(kLinks);
    return c;
}

std::string Index(int i) {
    return std::to_string(i);
}

// Firefox's backup tree: the menu holding the folders, each holding its links.
std::string FirefoxJson() {
    std::string out =
        "{\"guid\":\"root________\",\"typeCode\":2,\"root\":\"placesRoot\",\"children\":["
        "{\"guid\":\"menu________\",\"typeCode\":2,\"root\":\"bookmarksMenuFolder\",\"children\":[";
    for (int f = 0; f < kFolders; ++f) {
        if (f > 0) out += ',';
        out += "{\"typeCode\":2,\"title\":\"Folder " + Index(f) + "\",\"children\":[";
        for (int l = 0; l < kLinks / kFolders; ++l) {
            // Numbers links on across folders: link 7 of folder 3 is 307.
            const int i = f * (kLinks / kFolders) + l;
            if (l > 0) out += ',';
            out += "{\"typeCode\":1,\"title\":\"Link " + Index(i) +
                   "\",\"uri\":\"https://example.com/" + Index(i) +
                   "\",\"dateAdded\":1700000000000000,\"lastModified\":1700000500000000,"
                   "\"tags\":\"news,tag" +
                   Index(i % 50) + "\"}";
        }
        out += "]}";
    }
    return out + "]}]}";
}

// Wraps the text in Mozilla's container: magic, size, then one LZ4 block. The block is a single
// run of literals with no matches, which is valid LZ4 without needing a compressor, so reading it
// costs little more than a copy before the JSON is parsed.
std::string MozLz4(const std::string& text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    // The explicit 8 keeps the magic's closing NUL, which a plain C string would lose.
    std::string out("mozLz40\0", 8);
    // The unpacked size, low byte first.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((size >> (8 * i)) & 0xFF);
    std::size_t length = text.size();
    // The token's high half holds the literal count up to 14; 15 means more length bytes follow.
    out += static_cast<char>(std::min<std::size_t>(length, 15) << 4);
    if (length >= 15) {
        for (length -= 15; length >= 255; length -= 255) out += static_cast<char>(255);
        // Written even when it is 0, because a byte below 255 ends the length: 300 literals give
        // 15 in the token, then 255 and 30.
        out += static_cast<char>(length);
    }
    return out + text;
}

std::string FalkonJson() {
    std::string out = "{\"roots\":{\"bookmark_menu\":{\"type\":\"folder\",\"children\":[";
    for (int f = 0; f < kFolders; ++f) {
        if (f > 0) out += ',';
        out += "{\"type\":\"folder\",\"name\":\"Folder " + Index(f) + "\",\"children\":[";
        for (int l = 0; l < kLinks / kFolders; ++l) {
            const int i = f * (kLinks / kFolders) + l;
            if (l > 0) out += ',';
            out += "{\"type\":\"url\",\"name\":\"Link " + Index(i) +
                   "\",\"url\":\"https://example.com/" + Index(i) +
                   "\",\"description\":\"A note\",\"keyword\":\"\"}";
        }
        out += "]}";
    }
    return out + "]}},\"version\":1}";
}

std::string PinboardJson() {
    std::string out = "[";
    for (int i = 0; i < kLinks; ++i) {
        if (i > 0) out += ",\n";
        // Slashes are escaped as \/, which JSON allows, so the reader has to unescape every
        // address.
        out += "{\"href\":\"https:\\/\\/example.com\\/" + Index(i) + "\",\"description\":\"Link " +
               Index(i) +
               "\",\"extended\":\"A note\",\"time\":\"2020-05-17T14:30:00Z\",\"tags\":\"news tag" +
               Index(i % 50) + "\",\"shared\":\"yes\",\"toread\":\"no\"}";
    }
    return out + "]";
}

std::string PocketCsv() {
    // Starts with a UTF-8 byte order mark. The hex escape ends only because t is no hex digit; a
    // first column starting with a to f would be swallowed into it.
    std::string out = "\xEF\xBB\xBFtitle,url,time_added,tags,status\r\n";
    for (int i = 0; i < kLinks; ++i) {
        // The title exercises CSV quoting: row 7 reads back as Link 7, "quoted" with its comma and
        // quotes.
        out += "\"Link " + Index(i) + ", \"\"quoted\"\"\",https://example.com/" + Index(i) +
               ",1700000000,news|tag" + Index(i % 50) +
               (i % 3 == 0 ? ",archive\r\n" : ",unread\r\n");
    }
    return out;
}

std::string RaindropCsv() {
    std::string out = "id,title,note,excerpt,url,folder,tags,created,cover,highlights,favorite\n";
    for (int i = 0; i < kLinks; ++i) {
        // Commas inside the quoted note and tags must not split the row, and the two empty fields
        // before false keep it at the header's eleven columns.
        out += Index(i) + ",Link " + Index(i) +
               ",\"A note, kept\",An excerpt,https://example.com/" + Index(i) + ",Work/Folder " +
               Index(i % kFolders) + ",\"news, tag" + Index(i % 50) +
               "\",2023-07-01T12:00:00.000Z,,,false\n";
    }
    return out;
}

void Read(benchmark::State& state, const std::string& file, interchange::Origin origin) {
    for (auto _ : state) {
        const interchange::LinkSet read = interchange::ReadLinksFile(file);
        // A fast result counts only if the format was recognised and no link was dropped.
        if (read.origin != origin || read.LinkCount() != static_cast<std::size_t>(kLinks)) {
            state.SkipWithError("links lost");
        }
        benchmark::DoNotOptimize(read);
    }
    // Gives the report a bytes per second rate, comparable between formats of different size.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
    state.counters["links"] = kLinks;
}

void BM_ReadXbel(benchmark::State& state) {
    static const std::string file = interchange::WriteXbel(Large().groups, Large().bookmarks, 1);
    Read(state, file, interchange::Origin::Xbel);
}
BENCHMARK(BM_ReadXbel)->Unit(benchmark::kMillisecond);

void BM_ReadFirefoxBackupJsonLz4(benchmark::State& state) {
    static const std::string file = MozLz4(FirefoxJson());
    Read(state, file, interchange::Origin::FirefoxBackup);
}
BENCHMARK(BM_ReadFirefoxBackupJsonLz4)->Unit(benchmark::kMillisecond);

void BM_ReadFalkon(benchmark::State& state) {
    static const std::string file = FalkonJson();
    Read(state, file, interchange::Origin::Falkon);
}
BENCHMARK(BM_ReadFalkon)->Unit(benchmark::kMillisecond);

void BM_ReadPinboard(benchmark::State& state) {
    static const std::string file = PinboardJson();
    Read(state, file, interchange::Origin::Pinboard);
}
BENCHMARK(BM_ReadPinboard)->Unit(benchmark::kMillisecond);

void BM_ReadPocket(benchmark::State& state) {
    static const std::string file = PocketCsv();
    Read(state, file, interchange::Origin::Pocket);
}
BENCHMARK(BM_ReadPocket)->Unit(benchmark::kMillisecond);

void BM_ReadRaindrop(benchmark::State& state) {
    static const std::string file = RaindropCsv();
    Read(state, file, interchange::Origin::Raindrop);
}
BENCHMARK(BM_ReadRaindrop)->Unit(benchmark::kMillisecond);

void BM_ReadVellumarkJson(benchmark::State& state) {
    // The input comes from the project's own writer, so a change to its output also changes what
    // this benchmark reads.
    static const std::string file =
        interchange::WriteVellumarkJson(Large().groups, Large().bookmarks);
    Read(state, file, interchange::Origin::Vellumark);
}
BENCHMARK(BM_ReadVellumarkJson)->Unit(benchmark::kMillisecond);

void BM_WriteVellumarkJsonMillion(benchmark::State& state) {
    // 10,000 folders of 100 links, made once and held until the program ends.
    static const Collection million = Make(1'000'000);
    for (auto _ : state) {
        std::string file = interchange::WriteVellumarkJson(million.groups, million.bookmarks);
        benchmark::DoNotOptimize(file);
        // Set inside the loop because the string lives only there; each pass stores the same
        // value.
        state.counters["bytes"] = static_cast<double>(file.size());
    }
}
BENCHMARK(BM_WriteVellumarkJsonMillion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
