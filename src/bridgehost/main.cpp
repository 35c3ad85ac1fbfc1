// vellumark-bridge: the browsers' native messaging host. The browser starts it with the
// extension's id as its argument and speaks to it through its standard streams; it does only
// the documented requests, on the user's store through the command line's store operations.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/messaging.h"
#include "cli/store.h"
#include "platform/system/handover.h"

namespace {

bridge::StoredLink Link(const CBookmark& bookmark) {
    bridge::StoredLink link{bookmark.m_group, bookmark.m_name, bookmark.m_url, {}, {}};
    if (bookmark.m_details) {
        link.tags = bookmark.m_details->tags;
        link.note = bookmark.m_details->note;
    }
    return link;
}

std::vector<bridge::StoredLink> Links(const std::vector<CBookmark>& bookmarks) {
    std::vector<bridge::StoredLink> links;
    links.reserve(bookmarks.size());
    for (const CBookmark& bookmark : bookmarks) links.push_back(Link(bookmark));
    return links;
}

// The store is opened at the first request, so a host the browser starts and stops at once
// costs nothing, and a store that cannot be opened is said in each answer.
class UserStore : public bridge::BridgeStore {
  public:
    ~UserStore() override {
        if (m_opened) cli::CloseStore();
    }
    std::vector<std::string> Groups() override {
        Open();
        return cli::Groups();
    }
    std::string LastGroup() override {
        Open();
        return cli::DefaultGroup();
    }
    std::vector<bridge::StoredLink> Lookup(const std::string& url) override {
        Open();
        return Links(cli::LookUpAddress(url));
    }
    bridge::AddOutcome Add(const bridge::AddLink& link) override {
        Open();
        const cli::Added added =
            cli::AddBookmark({link.url, link.name, link.group, link.tags, link.note});
        if (!added.outcome.ok) return {false, added.outcome.reason, {}};
        return {true, {}, Link(added.bookmark)};
    }
    std::vector<bridge::StoredLink> Search(const std::string& words, std::size_t limit) override {
        Open();
        return Links(cli::Search(words, limit));
    }

  private:
    void Open() {
        if (m_opened) return;
        const cli::Opened opened = cli::OpenStore();
        if (!opened.outcome.ok) throw std::runtime_error(opened.outcome.reason);
        m_opened = true;
    }
    bool m_opened = false;
};

}  // namespace

int main() {
    // Nothing but answers may reach standard output: what the store code would show in a
    // box goes to standard error, which browsers keep in their logs.
    cli::SetBoxSink([](const std::string& text) {
        std::fputs(text.c_str(), stderr);
        std::fputc('\n', stderr);
    });
    UserStore store;
    return bridge::RunHost(ReadStandardInput, WriteStandardOutput, store);
}
