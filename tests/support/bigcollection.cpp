/*
 * Makes large bookmark collections for tests. The random generators have fixed seeds, so a run
 * gets the same data as the one before. Groups are built first and the bookmarks then spread over
 * them in order; one shared collection is kept for reuse, and a copy of any list can be given
 * near-duplicate addresses.
 */
#include "support/bigcollection.h"

#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kWords{
    "News",     "Weather", "Recipes", "Café",      "Straße",  "Über",     "Mañana", "Ørsted",
    "Wiki",     "Forum",   "Blog",    "Docs",      "Manual",  "Tutorial", "Garden", "Travel",
    "Hotel",    "Flights", "Bank",    "Insurance", "Music",   "Podcast",  "Video",  "Maps",
    "Éditions", "Crème",   "Brûlée",  "Naïve",     "Smörgås", "Zürich",   "Kraków", "São Paulo",
    "Football", "Tennis",  "Chess",   "Python",    "Rust",    "Linux",    "Kernel", "Release",
};
const std::vector<std::string> kSites{"example", "wikipedia", "github", "bahn",   "zeitung",
                                      "lemonde", "kitchen",   "stadt",  "museum", "library"};
const std::vector<std::string> kTlds{"com", "org", "de", "fr", "net"};

std::string Address(std::mt19937& random) {
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[random() % from.size()];
    };
    std::string url = "https://www." + pick(kSites) + "." + pick(kTlds) + "/";
    while (url.size() < 60) {
        url += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
        // The slash can take the address to 61 characters, hence the resize after the loop.
        if (random() % 9 == 0) url += '/';
    }
    url.resize(60);
    return url;
}

}  // namespace

BigCollection MakeBigCollection(std::size_t bookmarks, std::size_t groups) {
    // Each bookmark takes its group from the list, so there must be at least one.
    if (groups == 0) groups = 1;
    std::mt19937 random(4711);
    BigCollection c;
    c.groups.reserve(groups);
    for (std::size_t g = 0; g < groups; ++g) {
        std::string name = kWords[g % kWords.size()] + " " + std::to_string(g);
        if (g % 97 == 50) name += " Caf\xE9";  // a set file from Windows
        c.groups.push_back(std::move(name));
    }
    c.bookmarks.reserve(bookmarks);
    for (std::size_t i = 0; i < bookmarks; ++i) {
        std::string name = kWords[random() % kWords.size()] + " " +
                           kWords[random() % kWords.size()] + " " + std::to_string(i);
        if (i % 200 == 0) name += " Caf\xE9";
        // Gives runs of neighbours in one group, and an index always below the group count: with
        // 1000 bookmarks and 60 groups, 0 to 16 go to group 0, 17 starts group 1 and 999 is in
        // group 59.
        c.bookmarks.push_back(
            CBookmark{Address(random), std::move(name), c.groups[(i * groups) / bookmarks]});
    }
    return c;
}

const BigCollection& RealisticCollection() {
    static const BigCollection collection = MakeBigCollection(kBigCollectionSize, 60);
    return collection;
}

CBookmarkArray WithDuplicates(CBookmarkArray bookmarks) {
    std::mt19937 random(99);
    // Starts at 1 because the source is drawn from the bookmarks before i, and a remainder by 0 is
    // undefined. The source may itself have been altered already.
    for (std::size_t i = 1; i < bookmarks.size(); i += 20) {
        std::string url = bookmarks[random() % i].m_url;
        switch (random() % 3) {
            case 0:
                url.replace(0, 12, "HTTPS://WWW.");
                break;
            case 1:
                url += "/";
                break;
            case 2:
                url += "#section";
                break;
        }
        bookmarks[i].m_url = url;
    }
    return bookmarks;
}
