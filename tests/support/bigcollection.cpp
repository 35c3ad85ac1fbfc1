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
        if (random() % 9 == 0) url += '/';
    }
    url.resize(60);
    return url;
}

}  // namespace

const BigCollection& RealisticCollection() {
    static const BigCollection collection = [] {
        std::mt19937 random(4711);
        BigCollection c;
        for (int g = 0; g < 60; ++g)
            c.groups.push_back(kWords[g % kWords.size()] + " " + std::to_string(g));
        c.bookmarks.reserve(kBigCollectionSize);
        for (std::size_t i = 0; i < kBigCollectionSize; ++i) {
            std::string name = kWords[random() % kWords.size()] + " " +
                               kWords[random() % kWords.size()] + " " + std::to_string(i);
            if (i % 200 == 0) name += " Caf\xE9";  // a set file from Windows
            c.bookmarks.push_back(CBookmark{Address(random), std::move(name),
                                            c.groups[(i * 60) / kBigCollectionSize]});
        }
        return c;
    }();
    return collection;
}

CBookmarkArray WithDuplicates(CBookmarkArray bookmarks) {
    std::mt19937 random(99);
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
