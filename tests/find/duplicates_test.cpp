// Find Duplicates: the rules that make two addresses the same, and the sets found in a
// collection.

#include "find/duplicates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vmfind::ComparableAddress;
using vmfind::FindDuplicates;

// Checks how an address is reduced to the text that duplicates are compared by, and how a
// collection's indexes are then gathered into sets. The pair tables go through one parameterised
// test that looks at whether two reduced forms are equal, so a change that affects both sides
// alike passes there. The table of exact forms and the check that a form reduces to itself pin the
// text down, and the last two tests work on whole collections. The tests share no state, so their
// order does not matter.
struct AddressPair {
    const char* a;
    const char* b;
    bool same;
};

class NormalisingRules : public testing::TestWithParam<AddressPair> {};

// Two booleans are compared, so one body serves both tables: with same false, it fails when the
// forms turn out equal. On a failure gtest would show little more than true and false, hence the
// addresses and forms streamed after it.
TEST_P(NormalisingRules, Compare) {
    const AddressPair& pair = GetParam();
    EXPECT_EQ(ComparableAddress(pair.a) == ComparableAddress(pair.b), pair.same)
        << pair.a << " | " << pair.b << " | " << ComparableAddress(pair.a) << " | "
        << ComparableAddress(pair.b);
}

INSTANTIATE_TEST_SUITE_P(
    Same, NormalisingRules,
    testing::Values(AddressPair{"HTTP://Example.COM:80/", "http://example.com", true},
                    AddressPair{"https://a/b/", "https://a/b", true},
                    AddressPair{"https://a:443/", "https://a", true},
                    AddressPair{"ftp://files.example.org:21/pub", "ftp://files.example.org/pub/",
                                true},
                    AddressPair{"http://a/page#frag", "http://a/page", true},
                    AddressPair{"http://a/#", "http://a", true},
                    AddressPair{"http://a/x?q=1#frag", "http://a/x/?q=1", true},
                    AddressPair{"http://[::1]:80/", "http://[::1]", true},
                    AddressPair{"http://[FE80::1]/", "http://[fe80::1]/", true},
                    AddressPair{"http://a:/", "http://a", true},       // empty port
                    AddressPair{"http://a:0080/", "http://a/", true},  // the port as a number
                    AddressPair{"http://a:8080/", "http://a:08080", true},
                    AddressPair{"http://user@a:80/", "http://user@A/", true},
                    AddressPair{"Git+SSH://Host/repo", "git+ssh://host/repo/", true},
                    AddressPair{"file:///home/me/", "file:///home/me", true},
                    AddressPair{"http://B\xC3\x9C"
                                "CHER.example/",
                                "http://b\xC3\xBC"
                                "cher.example",
                                true},
                    AddressPair{"mailto:someone@example.com", "mailto:someone@example.com", true}));

INSTANTIATE_TEST_SUITE_P(
    Different, NormalisingRules,
    testing::Values(AddressPair{"http://a/?q", "http://a/", false},
                    AddressPair{"http://a/?q=1", "http://a/?Q=1", false},  // the query as it is
                    AddressPair{"http://a/?", "http://a/", false},
                    AddressPair{"http://a/Page", "http://a/page", false},  // the path keeps case
                    AddressPair{"http://a/%7E", "http://a/%7e", false},  // escapes keep their case
                    AddressPair{"http://a/%7E", "http://a/~", false},
                    AddressPair{"http://a/b//", "http://a/b", false},  // one trailing "/" only
                    AddressPair{"http://User@a/", "http://user@a/", false},
                    AddressPair{"http://a:443/", "http://a", false},  // not http's default port
                    AddressPair{"https://a:80/", "https://a", false},
                    AddressPair{"http://a/", "https://a/", false},
                    AddressPair{"http://a:8080/", "http://a/", false},
                    AddressPair{"mailto:Someone@example.com", "mailto:someone@example.com", false},
                    AddressPair{"MAILTO:someone@example.com", "mailto:someone@example.com", false},
                    AddressPair{"http://a:99999/", "http://a/",
                                false},  // no port: compared exactly
                    AddressPair{"http://a:x/", "http://A:x/", false},
                    AddressPair{"www.example.com", "http://www.example.com", false}));

TEST(ComparableAddress, Forms) {
    const struct {
        const char* url;
        const char* comparable;
    } cases[] = {
        {"HTTP://Example.COM:80/", "http://example.com/"},
        {"https://a/b", "https://a/b/"},
        {"https://a?x#y", "https://a/?x"},
        {"http://[::1]:80/", "http://[::1]/"},
        {"http://[::1]:8080", "http://[::1]:8080/"},
        {"http://Us%3Aer:Pw@Ex%C3%A4mple.COM/", "http://Us%3Aer:Pw@ex%C3%A4mple.com/"},
        {"http://a@b@Host/", "http://a@b@host/"},  // the last "@" ends the user info
        // Not an address of the form scheme://host: kept as it is.
        {"mailto:Someone@Example.com", "mailto:Someone@Example.com"},
        {"Example.COM/Page/", "Example.COM/Page/"},
        {"", ""},
        {"://host/", "://host/"},
        {"1http://host/", "1http://host/"},
        {"http://[::1/", "http://[::1/"},
        {"http://[::1]x/", "http://[::1]x/"},
        {"http://Host:65536/", "http://Host:65536/"},
        {"http://Host:1:2/", "http://Host:1:2/"},
        {"http://Ho\xC4st/", "http://ho\xC4st/"},  // not UTF-8: ASCII letters only
    };
    for (const auto& c : cases) EXPECT_EQ(ComparableAddress(c.url), c.comparable) << c.url;
}

// A comparable form compares as itself, so an address compared exactly never equals the
// comparable form of another by accident.
TEST(ComparableAddress, IsItsOwnComparableForm) {
    for (const char* url :
         {"HTTP://Example.COM:80/", "http://a/b//", "https://a:0443?q#f", "http://[FE80::1]:80",
          "http://x@Y:21/", "ftp://H:021/", "http://a/%7E/",
          "http://B\xC3\x9C"
          "CHER/",
          "file:///", "s://", "http://%41%4a/"}) {
        const std::string once = ComparableAddress(url);
        EXPECT_EQ(ComparableAddress(once), once) << url;
    }
}

TEST(FindDuplicates, SetsInCollectionOrderOrderedByFirstMember) {
    const CBookmarkArray bookmarks{
        {"http://example.com/", "Example", "Work"},              // 0
        {"https://other.example/", "Other", "Work"},             // 1
        {"mailto:me@example.com", "Mail", "Work"},               // 2
        {"HTTP://EXAMPLE.COM:80", "Example again", "Travel"},    // 3: another group
        {"https://other.example/#top", "Other top", "Reading"},  // 4
        {"http://example.com/?q", "Query", "Work"},              // 5: not the same
        {"mailto:me@example.com", "Mail copy", "Work"},          // 6
        {"http://example.com", "Third", "Work"},                 // 7
        {"mailto:Me@example.com", "Mail case", "Work"},          // 8: compared exactly
    };
    // The numbers are indexes into bookmarks. 3 joins 0 once its capitals and port 80 are gone,
    // and 4 joins 1 without "#top". 5 and 8 match nothing and so appear in no set. Comparing the
    // vectors checks the order within the sets and between them.
    const std::vector<std::vector<std::size_t>> expected{{0, 3, 7}, {1, 4}, {2, 6}};
    EXPECT_EQ(FindDuplicates(bookmarks), expected);
}

// A bookmark without a partner gives no set of one: the result is empty, as it is for an empty
// collection.
TEST(FindDuplicates, NoneWhenEveryAddressDiffers) {
    EXPECT_TRUE(FindDuplicates({}).empty());
    EXPECT_TRUE(FindDuplicates({{"http://a/", "A", "G"}, {"http://b/", "A", "G"}}).empty());
    // Equal names are no reason: only the addresses count.
    EXPECT_TRUE(FindDuplicates({{"http://a/", "Same", "G"}, {"http://a/x", "Same", "G"}}).empty());
}

}  // namespace
