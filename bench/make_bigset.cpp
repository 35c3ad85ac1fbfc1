// Writes a large set file through the program's own set-file writer, for the whole-process
// benchmarks: make_bigset FILE [BOOKMARKS [GROUPS]] (default 1,000,000 in 10,000 groups).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/setfile.h"
#include "model/collection.h"
#include "platform/system/textfile.h"
#include "support/bigcollection.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: make_bigset FILE [BOOKMARKS [GROUPS]]\n");
        return 2;
    }
    const auto number = [&](int i, unsigned long fallback) {
        return argc > i ? std::strtoul(argv[i], nullptr, 10) : fallback;
    };
    BigCollection made = MakeBigCollection(number(2, 1000000), number(3, 10000));
    g_groups = std::move(made.groups);
    g_bookmarks = std::move(made.bookmarks);
    try {
        WriteSetFile(argv[1]);
    } catch (const CFileException& error) {
        std::fprintf(stderr, "make_bigset: %s\n", error.ErrorMessage().c_str());
        return 1;
    }
    return 0;
}
