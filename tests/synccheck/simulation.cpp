// The random runs and their causal check (see simulation.h and README.md).
//
// The model. Every bookmark the runs make is a lineage: its addresses are
// "https://lN.example/K", so any bookmark shown anywhere tells its lineage, and every address a
// run sets is new. A command's change is read off the window (the collection before and after
// the command): per lineage the fields it set (the address, the place: group and name), or its
// deletion, recorded with the machine, a sequence number and the machine's knowledge (a vector
// of the newest change of each machine it had seen). A machine learns what a file it reads
// knew when it was written: the program's read hook names each file a sync reads, and the
// engine here knows the knowledge each file it delivered was written with.
//
// The check, once every machine has read every other's newest file:
// - all machines list the same collection (groups and bookmarks, byte for byte);
// - per lineage, the changes no other change of it had seen (the frontier): a deletion alone
//   there keeps the lineage gone (no bookmark of it under its own name: a kept copy "NAME (n)"
//   is a bookmark of its own); no deletion there keeps every address of the frontier's address
//   changes shown; one address change and one place change there show exactly that address at
//   that place, once; a deletion together with a change there may end either way;
// - per group (ignoring case), a single newest spelling change is the spelling shown.

#include "synccheck/simulation.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/collection.h"
#include "platform/system/files.h"
#include "res/ids.h"
#include "store/backups.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/harness.h"
#include "syncui/sync.h"

namespace synccheck {
namespace {

namespace fs = std::filesystem;

// These three keys hold the values MakeMachines plants before a machine's first run: its identity
// under Sync, its folder under Settings, and under URLs one subkey per group with one value per
// bookmark.
const std::string kSyncKey = "Software\\Tarvossen\\Vellumark\\Sync";
const std::string kSettingsKey = "Software\\Tarvossen\\Vellumark\\Settings";
const std::string kUrlsKey = "Software\\Tarvossen\\Vellumark\\URLs";
constexpr std::time_t kStart = 1'766'400'000;  // 2026-12-22
// A year here is a flat 365 days; it only scales the clock offsets of the skew runs, so leap days
// do not matter.
constexpr std::time_t kMinute = 60, kHour = 3600, kDay = 24 * kHour, kYear = 365 * kDay;

using Knowledge = std::vector<int>;  // per machine (and the shared start): newest change seen

// Merges two vectors slot by slot, keeping the larger number: {3, 1, 1} learning {2, 4, 1} becomes
// {3, 4, 1}. Learning the same file twice or in another order ends the same, so the read hook may
// fire any number of times. The loop runs over the slots of "into", so "from" must be at least as
// long; every vector here has one slot per machine plus one.
void Learn(Knowledge& into, const Knowledge& from) {
    for (std::size_t i = 0; i < into.size(); ++i) into[i] = std::max(into[i], from[i]);
}

// Members compare in the order declared: group, name, address. Check relies on this order to sort
// two collections and take their difference, so a new field here becomes part of what "the same
// collection" means.
struct Entry {
    std::string group, name, url;
    auto operator<=>(const Entry&) const = default;
};

// Folds A to Z only and leaves every other byte alone. The result is the key under which spellings
// and group renames are stored, so every lookup in those maps has to go through this function too.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The lineage of an address of ours, or -1.
int LineageOf(const std::string& url) {
    int lineage = -1;
    if (std::sscanf(url.c_str(), "https://l%d.example/", &lineage) != 1) return -1;
    return lineage;
}

// A name without a kept copy's " (n)".
bool IsCopyName(const std::string& name) {
    if (name.empty() || name.back() != ')') return false;
    const std::size_t open = name.rfind(" (");
    // At least one digit must stand between the brackets. "Site (2)" has 8 characters with the
    // blank at 4, and 4 + 3 is not above 7, so it goes on to the digit test; "Site ()" has 7, and
    // 7 is above 6, so it is no copy.
    if (open == std::string::npos || open + 3 > name.size() - 1) return false;
    for (std::size_t i = open + 2; i + 1 < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// What one command did to one lineage. For a deletion, "value" is the bookmark as it was before.
// "machine" is an index into the machines, or their count when the change belongs to the shared
// start. "seen" is what decides later whether another change is older than this one or concurrent
// with it.
struct Change {
    int machine = 0, seq = 0;
    Knowledge seen;
    int lineage = -1;
    bool deletes = false, setsUrl = false, setsPlace = false;
    Entry value;
    std::string what;
};

// The same record for a group's upper and lower case, which is judged apart from bookmarks: a
// command that only respells a group sets no bookmark's place.
struct Spelling {
    int machine = 0, seq = 0;
    Knowledge seen;
    std::string spelling;
};

// One number per machine is enough because a machine that knows change 5 of another also counts as
// knowing 1 to 4. The index may equal the number of machines: that last slot stands for the shared
// start.
bool Saw(const Knowledge& seen, int machine, int seq) {
    return seen[static_cast<std::size_t>(machine)] >= seq;
}

// One version of a machine's files in the folder, as its run left them.
struct Published {
    std::map<std::string, std::string> files;  // name -> bytes
    // What the machine knew when it left these files; whoever later reads one of them learns all
    // of it.
    Knowledge knowledge;
};

// One simulated computer: its store, its sync folder and its clock, with the bookkeeping the check
// needs. "seq" numbers its recorded changes, and its own slot in "knowledge" is kept equal to it.
struct Machine {
    int index = 0;
    std::string id, label, storeDir, store, folder;
    std::time_t clockOffset = 0;
    bool online = true;
    Knowledge knowledge;
    int seq = 0;
    // Keyed by bare file name and overwritten at each delivery, so an older version brought back
    // also brings back the smaller knowledge it was written with.
    std::map<std::string, Knowledge> fileKnowledge;  // what each file in its folder knew
    // Grows only when the bytes of the machine's own files change, which lets BringTogether use
    // its length as a sign of rest.
    std::vector<Published> history;
    std::size_t deliverable = 0;  // history entries [0, deliverable) have reached the engine
};

std::string ViewText(const std::vector<Entry>& view) {
    std::string text;
    for (const Entry& e : view) text += "  [" + e.group + "] " + e.name + " = " + e.url + "\n";
    return text;
}

// Plays several machines in one process, one at a time. A run goes Deliver, program session,
// Publish: files from other histories land in the folder, the read hook raises the machine's
// knowledge as they are read, Record turns each command's effect into changes stamped with that
// knowledge, and Publish stores the resulting files for the others. Check then needs nothing but
// the recorded changes and the final windows.
class Simulation {
  public:
    // The seed and the number of stores fix the random sequence, so the same options repeat the
    // same choices. The standard leaves the distributions' algorithms to the library, so another
    // standard library may turn one seed into another run. Adding or removing a draw anywhere
    // shifts all later ones.
    explicit Simulation(const Options& options)
        : m_options(options),
          m_random(options.seed * 0x9E3779B97F4A7C15ull + options.stores),
          m_dir("vellumark-synccheck") {}

    Outcome Run();

  private:
    // --- random ----------------------------------------------------------------------------
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    // Kind::All switches every special behaviour on at once; Plain, tested nowhere, leaves them
    // all off.
    bool Has(Kind k) const { return m_options.kind == k || m_options.kind == Kind::All; }

    // --- machines --------------------------------------------------------------------------
    void MakeMachines();
    // m_now is the true time shared by all machines; the program is given that time plus the
    // machine's own error. It has to be called again after each step of m_now, or the running
    // program keeps the old time.
    void SetClock(const Machine& m) const { SetCurrentTimeForTests(m_now + m.clockOffset); }
    std::string NewUrl(int lineage) {
        // The counter never goes back, so a fresh address differs from every one made before, even
        // within its lineage. That is how Check can tell from an address alone which change put it
        // there.
        return "https://l" + std::to_string(lineage) + ".example/" + std::to_string(++m_urls);
    }
    // Names end in a plain number, as in "Site 5", and never in " (n)", so IsCopyName is true only
    // of names the program itself made.
    std::string NewName() { return "Site " + std::to_string(++m_names); }
    std::string NewGroup() {
        static const char* const kWords[] = {"Work", "News", "Home", "Read", "Tools", "Music"};
        // The number keeps groups apart even when the word repeats, and apart from the bare "News"
        // and "Work" of the start.
        return std::string(kWords[Pick(6)]) + std::to_string(++m_groups);
    }
    std::string CaseVariant(const std::string& group) {
        std::string out = group;
        for (char& c : out) {
            if (!Chance(0.5)) continue;
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        // The coin flips can leave every letter as it was. Flipping the first one then guarantees
        // a different spelling, given that the name starts with a letter, as all names made here
        // do.
        if (out == group && !out.empty()) {
            char& c = out[0];
            c = (c >= 'a' && c <= 'z')   ? static_cast<char>(c - 'a' + 'A')
                : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a')
                                         : c;
        }
        return out;
    }

    // --- the engine ------------------------------------------------------------------------
    void Publish(Machine& m);
    void Deliver(Machine& to, bool everything);
    void DeliverVersion(Machine& to, const Machine& from, std::size_t version);
    void DeliverCopy(Machine& to, const Machine& from, std::size_t version);
    std::string CopyName(const std::string& id);
    // A prefix test on the id, less the conflict copies, whose names start with the same id.
    // Without the second condition Publish would spread copies as if the machine had written them,
    // and DeliverVersion would delete them as files missing from a version.
    bool OwnFile(const Machine& m, const std::string& name) const {
        return name.rfind(m.id, 0) == 0 && name.find("conflict") == std::string::npos;
    }

    // --- one program run -------------------------------------------------------------------
    void RunMachine(Machine& m, int commands);
    void Command(Machine& m, Harness& h);
    void Record(Machine& m, const std::vector<Entry>& before, const std::vector<std::string>& gb,
                const std::string& what);
    static std::vector<Entry> View();
    std::vector<Entry> Tracked(const std::vector<Entry>& view) const;  // own names, lineages ours
    static bool SelectBookmark(Harness& h, const Entry& e);

    // --- the check -------------------------------------------------------------------------
    void BringTogether();
    void Check();
    // A text already listed is not added again, so one cause found twice in the same words is
    // reported once.
    void Fail(const std::string& what) {
        if (std::find(m_out.failures.begin(), m_out.failures.end(), what) == m_out.failures.end())
            m_out.failures.push_back(what);
    }
    void Log(const std::string& text) const {
        if (m_options.verbose) std::fprintf(stderr, "%s\n", text.c_str());
    }

    Options m_options;
    std::mt19937_64 m_random;
    TempDir m_dir;
    std::vector<Machine> m_machines;
    std::time_t m_now = kStart;
    int m_urls = 0, m_names = 0, m_groups = 0, m_lineages = 0, m_copies = 0;
    std::vector<Change> m_changes;
    std::map<std::string, std::vector<Spelling>> m_spellings;  // lower-case group -> changes
    // Every group name a rename or respelling command was aimed at, kept for the whole run.
    // allowedGroups in Check follows these links to find where a bookmark's group may have ended
    // up.
    std::map<std::string, std::set<std::string>> m_renamedTo;  // lower group -> lower groups
    // Lineages that at some moment had two bookmarks under plain names. From then on it cannot be
    // told which of them a change belongs to, so they are never targeted again and Check leaves
    // them unjudged.
    std::set<int> m_shownTwice;
    std::mutex m_readMutex;
    // Whose folder the program is reading now; null between sessions and while MakeMachines fills
    // the stores, when the hook ignores reads.
    Machine* m_running = nullptr;
    int m_syncReads = 0;
    std::vector<std::vector<Entry>> m_final;
    std::vector<std::vector<std::string>> m_finalGroups;
    Outcome m_out;
};

// --- machines ------------------------------------------------------------------------------

void Simulation::MakeMachines() {
    const int n = m_options.stores;
    const std::string hex = "abcdef0123456789";
    std::vector<Entry> shared;
    const std::string sharedGroup = "News";
    // These take lineages 0, 1 and 2. Command finds the shared bookmarks by testing for a lineage
    // below 3, so both numbers must change together.
    for (int i = 0; i < 3; ++i) {
        const int lineage = m_lineages++;
        shared.push_back({sharedGroup, NewName(), NewUrl(lineage)});
    }
    const std::string caseGroup = "Work";
    for (int i = 0; i < n; ++i) {
        Machine m;
        m.index = i;
        // One digit repeated sixteen times: "aaaaaaaaaaaaaaaa" for the first machine, sixteen b's
        // for the next. No id is a prefix of another, which OwnFile needs, and the digits last for
        // sixteen machines.
        m.id = std::string(16, hex[static_cast<std::size_t>(i)]);
        m.label = "machine" + std::to_string(i);
        m.storeDir = m_dir.File("store" + std::to_string(i));
        m.folder = m_dir.File("folder" + std::to_string(i));
        fs::create_directories(m.storeDir);
        fs::create_directories(m.folder);
        m.store = m.storeDir + "/vellumark.sqlite3";
        // One slot per machine and a last one, index n, for the shared start. Each machine begins
        // knowing that start and its own first change, both numbered 1, so the first change it
        // makes by command gets number 2.
        m.knowledge.assign(static_cast<std::size_t>(n) + 1, 0);
        m.knowledge[static_cast<std::size_t>(n)] = 1;  // the shared start
        m.seq = 1;
        m.knowledge[static_cast<std::size_t>(i)] = 1;
        // About a third of the clocks are wrong by one to five whole years, the rest by under ten
        // minutes, either way. In the other kinds the offset stays 0.
        if (Has(Kind::Skew)) {
            if (Chance(0.3)) {
                m.clockOffset = (Chance(0.5) ? 1 : -1) * (1 + Pick(5)) * kYear;
            } else {
                m.clockOffset = (Chance(0.5) ? 1 : -1) * Pick(600);
            }
        }
        // Its start: the shared bookmarks, one group of its own, and (for the case runs) a
        // group every machine spells in its own way.
        std::vector<Entry> start = shared;
        const std::string own = NewGroup();
        for (int b = 0; b < 2; ++b) start.push_back({own, NewName(), NewUrl(m_lineages++)});
        std::vector<std::string> groups = {sharedGroup, own};
        if (Has(Kind::Case) && Chance(0.8)) {
            // The first machine keeps "Work" and each other one gets a spelling that differs from
            // it, so the group starts with several spellings that no machine has compared.
            const std::string spelled = i == 0 ? caseGroup : CaseVariant(caseGroup);
            groups.push_back(spelled);
            start.push_back({spelled, NewName(), NewUrl(m_lineages++)});
        }
        Harness h(m.store);
        h.SetString(HKEY_CURRENT_USER, kSyncKey, "Machine", m.id);
        h.SetString(HKEY_CURRENT_USER, kSyncKey, "Label", m.label);
        h.SetString(HKEY_CURRENT_USER, kSettingsKey, "Sync Folder", m.folder);
        for (const Entry& e : start)
            h.SetString(HKEY_CURRENT_USER, kUrlsKey + "\\" + e.group, e.name, e.url);
        for (const Entry& e : start) {
            Change c;
            const bool isShared = e.group == sharedGroup;
            // The shared bookmarks exist on every machine but are one event, so only the first
            // machine records them, under index n. Recorded per machine, they would look like
            // concurrent creations of the same lineage.
            if (isShared && i > 0) continue;
            c.machine = isShared ? n : i;
            c.seq = 1;
            // All zeros: a start change has seen nothing and so never pushes another change out of
            // a frontier.
            c.seen.assign(static_cast<std::size_t>(n) + 1, 0);
            c.lineage = LineageOf(e.url);
            c.setsUrl = c.setsPlace = true;
            c.value = e;
            c.what = "start";
            m_changes.push_back(c);
        }
        for (const std::string& g : groups) {
            if (g == sharedGroup && i > 0) continue;
            // Starting spellings are concurrent as well. While several stand, the group has no
            // single newest spelling and Check demands none; one respelling by a machine that had
            // seen them all settles it.
            m_spellings[Lower(g)].push_back(
                {g == sharedGroup ? n : i, 1, Knowledge(static_cast<std::size_t>(n) + 1, 0), g});
        }
        m_machines.push_back(std::move(m));
    }
}

// --- the engine ----------------------------------------------------------------------------

void Simulation::Publish(Machine& m) {
    Published p;
    // Files starting with a dot are passed over, as the delivery's temporary files are, and so are
    // other machines' files and conflict copies.
    for (const std::string& name : FilesIn(m.folder))
        if (name[0] != '.' && OwnFile(m, name))
            p.files[name] = ReadFileBytes(m.folder + "/" + name);
    p.knowledge = m.knowledge;
    // A run that left the bytes as they were adds no version but still raises the knowledge of the
    // last one. BringTogether needs both halves: an unchanged length shows the files are at rest,
    // while what was learned still travels with them.
    if (!m.history.empty() && m.history.back().files == p.files) {
        m.history.back().knowledge = p.knowledge;
    } else {
        m.history.push_back(std::move(p));
    }
    // While the machine is away its versions pile up in the history and the others go on getting
    // the last one from before it left.
    if (m.online) m.deliverable = m.history.size();
}

std::string Simulation::CopyName(const std::string& id) {
    char text[160];
    // The parts of one declaration are evaluated from left to right, so the draws keep their order
    // and a seed repeats the same names.
    const int day = 1 + Pick(28), hh = Pick(24), mm = Pick(60), ss = Pick(60);
    // All three forms start with the machine's id and contain "conflict". OwnFile and the last
    // test in Check recognise copies by just these two marks, so a new form must have both.
    switch (Pick(3)) {
        case 0: {
            std::string device;
            for (int i = 0; i < 7; ++i) device += static_cast<char>('A' + Pick(26));
            std::snprintf(text, sizeof text,
                          "%s.vellumark.sync-conflict-202612%02d-%02d%02d%02d-%s.json", id.c_str(),
                          day, hh, mm, ss, device.c_str());
            break;
        }
        case 1:
            std::snprintf(text, sizeof text,
                          "%s.vellumark (conflicted copy 2026-12-%02d %02d%02d%02d).json",
                          id.c_str(), day, hh, mm, ss);
            break;
        default:
            std::snprintf(text, sizeof text,
                          "%s.vellumark (Anna's conflicted copy 2026-12-%02d).json", id.c_str(),
                          day);
            break;
    }
    return text;
}

// Writes a version of a machine's files into another's folder, whole (a temporary file
// renamed, as the engines do).
void Simulation::DeliverVersion(Machine& to, const Machine& from, std::size_t version) {
    const Published& p = from.history[version];
    for (const std::string& name : FilesIn(to.folder)) {
        // A file the version does not have was gone when it was published, so it goes here too.
        // Conflict copies are not own files and stay, left to the program to deal with.
        if (OwnFile(from, name) && !p.files.contains(name)) fs::remove(to.folder + "/" + name);
    }
    for (const auto& [name, bytes] : p.files) {
        const std::string temporary = to.folder + "/.syncthing." + name + ".tmp";
        WriteFileBytes(temporary, bytes);
        // The rename within one folder puts the finished file in place in one step, so a reader
        // never meets half of it under its real name.
        fs::rename(temporary, to.folder + "/" + name);
        to.fileKnowledge[name] = p.knowledge;
    }
}

void Simulation::DeliverCopy(Machine& to, const Machine& from, std::size_t version) {
    const Published& p = from.history[version];
    const auto main = p.files.find(from.id + ".vellumark.json");
    // Only the main file gets a conflict copy; a version without one yields none.
    if (main == p.files.end()) return;
    const std::string name = CopyName(from.id);
    WriteFileBytes(to.folder + "/" + name, main->second);
    // The copy carries the knowledge of the version it was taken from, so reading an old copy
    // teaches no more than that version knew.
    to.fileKnowledge[name] = p.knowledge;
    ++m_copies;
}

// The engine brings the others' files into this machine's folder: all of them as they are
// now, or (with stale files) some late, some going back, some set aside as conflict copies.
void Simulation::Deliver(Machine& to, bool everything) {
    if (!to.online) return;
    for (Machine& from : m_machines) {
        if (from.index == to.index) {
            // A machine can also find a copy of its own earlier file in its folder. This needs at
            // least two versions in its history, and it is left out of the final rounds, where
            // only newest files are to arrive.
            if (!everything && Has(Kind::Engine) && to.history.size() > 1 && Chance(0.1))
                DeliverCopy(to, to,
                            static_cast<std::size_t>(Pick(static_cast<int>(to.history.size()))));
            continue;
        }
        // Nothing has reached the engine yet. This must come first, as "deliverable - 1" on an
        // unsigned zero would wrap to a huge index.
        if (from.deliverable == 0) continue;
        const std::size_t newest = from.deliverable - 1;
        if (everything) {
            DeliverVersion(to, from, newest);
            continue;
        }
        if (Chance(0.25)) continue;  // late: changes made meanwhile are concurrent
        if (!Has(Kind::Engine)) {
            DeliverVersion(to, from, newest);
            continue;
        }
        if (Chance(0.15)) {
            // Any version from the first to the newest, so the file may go back in time. The
            // receiver's own knowledge does not shrink with it, since Learn keeps the larger
            // numbers.
            DeliverVersion(to, from, static_cast<std::size_t>(Pick(static_cast<int>(newest) + 1)));
        } else {
            DeliverVersion(to, from, newest);
        }
        if (Chance(0.15))
            DeliverCopy(to, from, static_cast<std::size_t>(Pick(static_cast<int>(newest) + 1)));
    }
}

// --- one program run -----------------------------------------------------------------------

std::vector<Entry> Simulation::View() {
    std::vector<Entry> view;
    for (const CBookmark& b : g_bookmarks) view.push_back({b.m_group, b.m_name, b.m_url});
    return view;
}

std::vector<Entry> Simulation::Tracked(const std::vector<Entry>& view) const {
    std::vector<Entry> tracked;
    for (const Entry& e : view) {
        const int lineage = LineageOf(e.url);
        // Kept copies are left out because they are bookmarks of their own, and lineages once
        // shown twice because a change to them could not be judged.
        if (lineage < 0 || IsCopyName(e.name) || m_shownTwice.contains(lineage)) continue;
        tracked.push_back(e);
    }
    return tracked;
}

bool Simulation::SelectBookmark(Harness& h, const Entry& e) {
    // An exception while choosing the group counts as "not there", and the caller then drops the
    // command.
    try {
        h.SelectGroupInSelector(e.group);
    } catch (...) {
        return false;
    }
    const auto rows = h.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Name and address must both match, since rows of one group can share a name.
        if (rows[i].first == e.name && rows[i].second == e.url) {
            h.SelectRow(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

// What a command changed, per lineage, with what its machine had seen.
void Simulation::Record(Machine& m, const std::vector<Entry>& beforeView,
                        const std::vector<std::string>& groupsBefore, const std::string& what) {
    const auto byLineage = [&](const std::vector<Entry>& view) {
        std::map<int, Entry> map;
        for (const Entry& e : view) {
            const int lineage = LineageOf(e.url);
            if (lineage < 0 || IsCopyName(e.name)) continue;
            // The first bookmark of a lineage is the one compared; a second one under a plain name
            // marks the lineage as unjudgeable for good.
            if (!map.emplace(lineage, e).second) m_shownTwice.insert(lineage);
        }
        return map;
    };
    const std::map<int, Entry> before = byLineage(beforeView), after = byLineage(View());
    std::set<int> lineages;
    for (const auto& [l, e] : before) lineages.insert(l);
    for (const auto& [l, e] : after) lineages.insert(l);
    // All changes of one command share this number. It is only taken up at the end, and only if
    // something changed, so a command without effect leaves no gap.
    const int seq = m.seq + 1;
    bool changed = false;
    for (const int l : lineages) {
        const auto b = before.find(l);
        const auto a = after.find(l);
        Change c;
        c.machine = m.index;
        c.seq = seq;
        // Copied before the machine's own slot is raised, so the changes of one command do not
        // count as having seen each other or themselves.
        c.seen = m.knowledge;
        c.lineage = l;
        c.what = what;
        if (a == after.end()) {
            c.deletes = true;
            c.value = b->second;
        } else {
            c.value = a->second;
            // A lineage that was not listed before, whether new or restored, sets both its address
            // and its place.
            if (b == before.end()) {
                c.setsUrl = c.setsPlace = true;
            } else {
                c.setsUrl = a->second.url != b->second.url;
                // A group that differs only in case is the same place; the respelling is recorded
                // below as a Spelling. So "Work" turned into "WORK" is no move, while "Site 4"
                // turned into "Site 9" at the same address sets the place and not the address.
                c.setsPlace = Lower(a->second.group) != Lower(b->second.group) ||
                              a->second.name != b->second.name;
                if (!c.setsUrl && !c.setsPlace) continue;
            }
        }
        Log("  " + m.label + " #" + std::to_string(seq) + " " + what + ": l" + std::to_string(l) +
            (c.deletes ? " deleted"
                       : " -> [" + c.value.group + "] " + c.value.name + " " + c.value.url));
        m_changes.push_back(std::move(c));
        changed = true;
    }
    std::map<std::string, std::string> spellBefore, spellAfter;
    for (const std::string& g : groupsBefore) spellBefore[Lower(g)] = g;
    for (const std::string& g : g_groups) spellAfter[Lower(g)] = g;
    for (const auto& [lower, spelling] : spellAfter) {
        const auto b = spellBefore.find(lower);
        // Only new or respelled groups are recorded. A group that vanished leaves no spelling
        // change, and Check skips groups that are not shown at the end.
        if (b != spellBefore.end() && b->second == spelling) continue;
        Log("  " + m.label + " #" + std::to_string(seq) + " " + what + ": group spelled " +
            spelling);
        m_spellings[lower].push_back({m.index, seq, m.knowledge, spelling});
        changed = true;
    }
    if (changed) {
        m.seq = seq;
        // From here on the machine's later changes count as having seen this one, and Publish
        // passes it on with the files.
        m.knowledge[static_cast<std::size_t>(m.index)] = seq;
        ++m_out.events;
    }
}

// One command of the user's, chosen at random among those that make sense now.
void Simulation::Command(Machine& m, Harness& h) {
    // Taken anew for each command, after any sync that ran while the window stood open, so what
    // arrived then belongs to the state before and is not put down to this user.
    const std::vector<Entry> before = View();
    const std::vector<std::string> groupsBefore = g_groups;
    const std::vector<Entry> tracked = Tracked(before);
    const auto anyTracked = [&]() -> const Entry* {
        return tracked.empty()
                   ? nullptr
                   : &tracked[static_cast<std::size_t>(Pick(static_cast<int>(tracked.size())))];
    };
    const auto anyGroup = [&]() -> std::string {
        return g_groups.empty()
                   ? std::string()
                   : g_groups[static_cast<std::size_t>(Pick(static_cast<int>(g_groups.size())))];
    };
    std::vector<std::pair<std::string, int>> menu = {
        {"add", 6},  {"edit address", 5}, {"rename", 3},    {"edit both", 2},    {"delete", 4},
        {"move", 3}, {"rename group", 2}, {"add group", 1}, {"delete group", 1}, {"sync now", 3}};
    // Without renames nothing the menu offers by itself gives a bookmark a new name or group;
    // addresses still change and groups can still be added and deleted.
    if (!m_options.renames) {
        std::erase_if(menu, [](const std::pair<std::string, int>& item) {
            return item.first == "rename" || item.first == "edit both" || item.first == "move" ||
                   item.first == "rename group";
        });
    }
    if (Has(Kind::Case)) menu.push_back({"respell group", 4});
    if (Has(Kind::Restore)) {
        menu.push_back({"restore deleted", 2});
        menu.push_back({"restore backup", 2});
        menu.push_back({"merge set", 1});
        menu.push_back({"import set", 1});
    }
    int total = 0;
    for (const auto& [name, weight] : menu) total += weight;
    // A weighted draw. The basic menu adds up to 30; a roll of 12 passes "add" (6 left over), then
    // "edit address" (1 left over) and stops at "rename", as 1 is below 3.
    int roll = Pick(total);
    std::string what;
    for (const auto& [name, weight] : menu) {
        if (roll < weight) {
            what = name;
            break;
        }
        roll -= weight;
    }
    // Half the time one of the few bookmarks every machine started with: changes meet there.
    const Entry* target = anyTracked();
    if (Chance(0.5)) {
        for (const Entry& e : tracked)
            if (LineageOf(e.url) < 3 && Chance(0.5)) target = &e;
    }
    if (what == "add") {
        std::string group = anyGroup();
        // With no group left there is nowhere to put a bookmark, so one is made first. As with
        // each command here, the answer is queued before the command that opens the dialog asks
        // for it.
        if (group.empty()) {
            group = NewGroup();
            h.host.AnswerDialog({ids::kAddGroupDialog, {{ids::kNameEdit, group}}, true});
            h.Command(ids::kAddGroup);
        }
        h.SelectGroupInSelector(group);
        h.host.AnswerDialog({ids::kAddUrlDialog,
                             {{ids::kNameEdit, NewName()}, {ids::kUrlEdit, NewUrl(m_lineages++)}},
                             true});
        h.Command(ids::kAddUrl);
    } else if (what == "edit address" || what == "rename" || what == "edit both") {
        // An early return skips Record: no command was given, so there is nothing to put on
        // record.
        if (!target || !SelectBookmark(h, *target)) return;
        const int lineage = LineageOf(target->url);
        const std::string name = what == "edit address" ? target->name : NewName();
        // The new address keeps the lineage number, which is what ties the edited bookmark to its
        // earlier changes.
        const std::string url = what == "rename" ? target->url : NewUrl(lineage);
        h.host.AnswerDialog(
            {ids::kEditUrlDialog, {{ids::kNameEdit, name}, {ids::kUrlEdit, url}}, true});
        h.Command(ids::kEditUrl);
    } else if (what == "delete") {
        if (!target || !SelectBookmark(h, *target)) return;
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteUrl);
    } else if (what == "move") {
        if (!target || g_groups.size() < 2 || !SelectBookmark(h, *target)) return;
        std::string group = anyGroup();
        // Moving a bookmark into the group it is in would change nothing, so the draw is dropped.
        if (Lower(group) == Lower(target->group)) return;
        h.host.AnswerDialog({ids::kMoveToDialog, {{ids::kGroupChoice, group}}, true});
        h.Command(ids::kMoveTo);
    } else if (what == "rename group" || what == "respell group") {
        const std::string group = anyGroup();
        if (group.empty()) return;
        const std::string to = what == "rename group" ? NewGroup() : CaseVariant(group);
        h.SelectGroupInSelector(group);
        h.host.AnswerDialog({ids::kRenameGroupDialog, {{ids::kNameEdit, to}}, true});
        h.Command(ids::kRenameGroup);
        // The link from old to new name lets Check accept a bookmark found in the renamed group.
        // For a respelling both ends are the same key, which adds nothing to what is allowed.
        m_renamedTo[Lower(group)].insert(Lower(to));
    } else if (what == "add group") {
        std::string group = NewGroup();
        // For the case runs: a spelling of a group some other machine has.
        if (Has(Kind::Case) && Chance(0.5)) {
            std::set<std::string> mine;
            for (const std::string& g : g_groups) mine.insert(Lower(g));
            for (const auto& [lower, changes] : m_spellings) {
                // Takes the first group, in key order, that this machine does not list, and varies
                // its latest recorded spelling, so two machines come to hold one group in
                // different case without having seen each other.
                if (!mine.contains(lower) && !changes.empty()) {
                    group = CaseVariant(changes.back().spelling);
                    break;
                }
            }
        }
        h.host.AnswerDialog({ids::kAddGroupDialog, {{ids::kNameEdit, group}}, true});
        h.Command(ids::kAddGroup);
    } else if (what == "delete group") {
        const std::string group = anyGroup();
        if (group.empty()) return;
        h.SelectGroupInSelector(group);
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kDeleteGroup);
    } else if (what == "sync now") {
        h.Command(ids::kSyncNow);
        return;  // what it changed came from the others
    } else if (what == "restore deleted") {
        h.Command(ids::kRestoreDeleted);
    } else if (what == "restore backup") {
        const std::vector<StoreBackup> backups = ListBackups();
        if (backups.empty()) return;
        const StoreBackup& b =
            backups[static_cast<std::size_t>(Pick(static_cast<int>(backups.size())))];
        h.host.AnswerDialog(
            {ids::kRestoreBackupDialog, {{ids::kBackupChoice, DescribeBackup(b)}}, true});
        h.host.AnswerMessage(IDOK);
        h.Command(ids::kRestoreFromBackup);
    } else if (what == "merge set" || what == "import set") {
        // A set file: for Import, the collection as shown with a few changes; for Merge, a few
        // new bookmarks (in a group shown or a new one) and a few shown ones.
        std::map<std::string, std::vector<std::pair<std::string, std::string>>> set;
        // The map sorts its groups; this list keeps them in order of first appearance, which is
        // the order written to the file.
        std::vector<std::string> order;
        const auto put = [&](const std::string& g, const std::string& n, const std::string& u) {
            if (!set.contains(g)) order.push_back(g);
            set[g].push_back({n, u});
        };
        for (const Entry& e : before) {
            if (what == "merge set" && !Chance(0.2)) continue;
            if (what == "import set" && Chance(0.15)) continue;  // left out: deleted
            const int lineage = LineageOf(e.url);
            // Some bookmarks come in with a new address of the same lineage, so an import can
            // edit, delete and add in a single command.
            if (what == "import set" && lineage >= 0 && !IsCopyName(e.name) && Chance(0.15)) {
                put(e.group, e.name, NewUrl(lineage));
            } else {
                put(e.group, e.name, e.url);
            }
        }
        const std::string group = Chance(0.5) ? anyGroup() : NewGroup();
        // The group is empty when the draw fell on the existing ones and there were none; the loop
        // then adds nothing.
        for (int i = 0, n = 1 + Pick(3); i < n && !group.empty(); ++i)
            put(group, NewName(), NewUrl(m_lineages++));
        std::string text;
        for (const std::string& g : order) {
            text += "[" + g + "]\r\n";
            for (const auto& [n, u] : set[g]) text += n + "=" + u + "\r\n";
        }
        const std::string file = m_dir.File("set.VLM");
        WriteFileBytes(file, text);
        h.host.AnswerFile(file);
        h.host.AnswerMessage(IDOK);
        h.Command(what == "merge set" ? ids::kMergeSet : ids::kImportSet);
    }
    Record(m, before, groupsBefore, what);
}

void Simulation::RunMachine(Machine& m, int commands) {
    // The order matters: files arrive before the program starts, so its sync can read them, and
    // the clock is set before anything can be stamped with it.
    Deliver(m, false);
    SetClock(m);
    Log(m.label + " runs at day " + std::to_string((m_now - kStart) / kDay) +
        (m.online ? "" : " (away)"));
    ++m_out.runs;
    m_running = &m;
    {
        Harness h(m.store);
        h.Run([&] {
            // The count may be zero: the program then only opens and closes, which still lets it
            // sync.
            for (int c = 0; c < commands; ++c) {
                Command(m, h);
                // A window left open: time passes, files arrive, the watch syncs.
                if (Chance(0.25)) {
                    m_now += kMinute * (1 + Pick(180));
                    SetClock(m);
                    if (m.online) {
                        Deliver(m, false);
                        h.host.FolderChanged();
                        h.host.AdvanceTime(4000);
                    }
                }
            }
        });
    }
    // Cleared after the block above has closed the program, so files read while it shuts down
    // still teach this machine. Publish comes after that too, and so picks up whatever was written
    // on closing.
    m_running = nullptr;
    if (m_options.verbose) {
        std::string groups;
        for (const std::string& g : g_groups) groups += g + ";";
        Log("  " + m.label + " ends with groups " + groups);
    }
    Publish(m);
}

// --- the check -----------------------------------------------------------------------------

void Simulation::BringTogether() {
    for (Machine& m : m_machines) {
        m.online = true;
        // Whatever an absent machine wrote now reaches the engine, in case it was still away.
        m.deliverable = m.history.size();
    }
    m_final.assign(m_machines.size(), {});
    m_finalGroups.assign(m_machines.size(), {});
    for (int round = 0; round < 8; ++round) {
        m_now += kHour;
        bool same = true;
        for (Machine& m : m_machines) {
            const std::size_t versions = m.history.size();
            Deliver(m, true);
            SetClock(m);
            ++m_out.runs;
            m_running = &m;
            {
                Harness h(m.store);
                h.Run([&] {
                    // Read with no command given, and overwritten each round, so what Check gets
                    // are the windows of the last round.
                    m_final[static_cast<std::size_t>(m.index)] = View();
                    m_finalGroups[static_cast<std::size_t>(m.index)] = g_groups;
                });
            }
            m_running = nullptr;
            Publish(m);
            // Publish added a version, so this run wrote different bytes and the others have yet
            // to read them.
            if (m.history.size() != versions) same = false;
        }
        bool known = true;
        for (const Machine& m : m_machines) known = known && m.knowledge == m_machines[0].knowledge;
        // Rest means that no file changed in a whole round and all machines know the same changes.
        // A single round is never taken as proof.
        if (same && known && round > 0) return;
    }
    Fail("no rest: the machines' files still change after 8 rounds of syncs");
}

void Simulation::Check() {
    for (const Machine& m : m_machines) {
        // The judgement rests on every machine having read everything. If the knowledge still
        // differs, later findings would say nothing about the merge, so this is reported as a
        // fault of the test set-up and the rest is skipped.
        if (m.knowledge != m_machines[0].knowledge) {
            Fail("harness: " + m.label + " did not read every file by the end");
            return;
        }
    }
    // Every machine lists the same collection.
    for (std::size_t i = 1; i < m_machines.size(); ++i) {
        // Sorted copies are compared, so a different order on screen is no failure, while a
        // bookmark listed one time too many is. set_difference needs the sorting as well.
        std::vector<Entry> a = m_final[0], b = m_final[i];
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::vector<std::string> ga = m_finalGroups[0], gb = m_finalGroups[i];
        std::sort(ga.begin(), ga.end());
        std::sort(gb.begin(), gb.end());
        if (a != b || ga != gb) {
            std::vector<Entry> onlyA, onlyB;
            std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
            std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
            std::string groupsA, groupsB;
            for (const std::string& g : ga) groupsA += g + ";";
            for (const std::string& g : gb) groupsB += g + ";";
            Fail("no convergence: " + m_machines[0].label + " and " + m_machines[i].label +
                 " list different collections (only on the first:\n" + ViewText(onlyA) +
                 " only on the second:\n" + ViewText(onlyB) + " groups " + groupsA + " / " +
                 groupsB + ")");
        }
    }
    const std::vector<Entry>& shown = m_final[0];
    // Follows the recorded renames from a group to every name it may have come to bear: work to
    // news7 to home9 allows all three. Only names not met before are followed further, so renames
    // that lead back to an earlier name still end.
    const auto allowedGroups = [&](const std::string& group) {
        std::set<std::string> allowed = {Lower(group)};
        std::vector<std::string> todo = {Lower(group)};
        while (!todo.empty()) {
            const std::string g = todo.back();
            todo.pop_back();
            const auto it = m_renamedTo.find(g);
            if (it == m_renamedTo.end()) continue;
            for (const std::string& to : it->second)
                if (allowed.insert(to).second) todo.push_back(to);
        }
        return allowed;
    };
    std::map<int, std::vector<const Change*>> byLineage;
    // Pointers into m_changes, valid because Check adds no changes.
    for (const Change& c : m_changes) byLineage[c.lineage].push_back(&c);
    for (const auto& [lineage, changes] : byLineage) {
        if (m_shownTwice.contains(lineage)) {
            ++m_out.unjudged;
            continue;
        }
        ++m_out.checked;
        // Keeps the changes that no other counted change had seen. If A made change 2 and B's
        // change knew A up to 2, only B's remains; had B known A only up to 1, the two are
        // concurrent and both remain. The predicate limits both sides, so a rename cannot hide an
        // address change when only addresses count.
        const auto frontier = [&](const std::function<bool(const Change&)>& counts) {
            std::vector<const Change*> out;
            for (const Change* c : changes) {
                if (!counts(*c)) continue;
                bool seenOver = false;
                for (const Change* d : changes)
                    if (d != c && counts(*d) && Saw(d->seen, c->machine, c->seq)) seenOver = true;
                if (!seenOver) out.push_back(c);
            }
            return out;
        };
        const std::vector<const Change*> last = frontier([](const Change&) { return true; });
        std::vector<Entry> mains, copies;
        for (const Entry& e : shown) {
            if (LineageOf(e.url) != lineage) continue;
            (IsCopyName(e.name) ? copies : mains).push_back(e);
        }
        const auto describe = [&](const Change* c) {
            return m_machines.size() > static_cast<std::size_t>(c->machine)
                       ? m_machines[static_cast<std::size_t>(c->machine)].label + "'s " + c->what +
                             " (#" + std::to_string(c->seq) + ")"
                       : std::string("the start");
        };
        bool deletions = false, live = false;
        // The conditional picks which of the two flags is set, so both end up true when a deletion
        // stands beside a change.
        for (const Change* c : last) (c->deletes ? deletions : live) = true;
        const std::string name = "bookmark l" + std::to_string(lineage);
        if (deletions && !live) {
            if (!mains.empty())
                Fail(name + " deleted by " + describe(last[0]) +
                     " and not changed since is back:\n" + ViewText(mains));
            continue;
        }
        if (deletions) continue;  // a deletion beside a change: either may win
        // Address and place get separate frontiers. When a machine edits an address and later
        // renames the bookmark, the rename alone is newest overall, yet the edit is still the
        // newest address change and its address must be shown.
        const auto urls = frontier([](const Change& c) { return c.setsUrl; });
        const auto places = frontier([](const Change& c) { return c.setsPlace; });
        // An address set again (a restore, an undo) that another newest change had seen set
        // before and replaced is no conflict: the program may take it as seen.
        const auto seenBefore = [&](const Change* c) {
            // For example, A sets address U, B sees that and replaces it, and C, not knowing of
            // B's change, restores U. B had seen U set before, so the loss of C's U is accepted.
            for (const Change* x : changes) {
                if (x == c || !x->setsUrl || x->value.url != c->value.url) continue;
                for (const Change* d : urls)
                    if (d != c && Saw(d->seen, x->machine, x->seq)) return true;
            }
            return false;
        };
        for (const Change* c : urls) {
            if (seenBefore(c)) continue;
            // An address may survive under the plain name or in a kept copy; either will do here.
            // Which one is right is left to the tests below.
            const bool kept = std::any_of(mains.begin(), mains.end(),
                                          [&](const Entry& e) { return e.url == c->value.url; }) ||
                              std::any_of(copies.begin(), copies.end(),
                                          [&](const Entry& e) { return e.url == c->value.url; });
            if (!kept)
                Fail(name + ": " + describe(c) + " (address " + c->value.url +
                     "), seen over by no change, is lost; shown:\n" + ViewText(mains) +
                     ViewText(copies));
        }
        // Three cases follow: one of each, one address with several places, and one place with
        // several addresses. With several of both, none applies and only the test for lost
        // addresses above has been made.
        if (urls.size() == 1 && places.size() == 1) {
            const Change& u = *urls[0];
            const Change& p = *places[0];
            const std::set<std::string> groups = allowedGroups(p.value.group);
            const bool exact = mains.size() == 1 && mains[0].url == u.value.url &&
                               mains[0].name == p.value.name &&
                               groups.contains(Lower(mains[0].group));
            if (!exact)
                Fail(name + ": the newest changes (" + describe(&u) + ", " + describe(&p) +
                     ") should show [" + p.value.group + "] " + p.value.name + " = " + u.value.url +
                     " once; shown:\n" + ViewText(mains));
        } else if (urls.size() == 1 && places.size() > 1 &&
                   std::none_of(places.begin(), places.end(), [](const Change* p) {
                       return p->what == "restore backup" || p->what == "import set" ||
                              p->what == "merge set" || p->what == "restore deleted";
                   })) {
            // Concurrent places (renames, moves): one of them, once. (A restore or import that
            // puts a bookmark back where it was while it moved elsewhere may keep both.)
            // (A move and a rename may also end as both: the group of one, the name of the
            // other.)
            const auto named = [&](const Change* p) { return mains[0].name == p->value.name; };
            const auto grouped = [&](const Change* p) {
                return allowedGroups(p->value.group).contains(Lower(mains[0].group));
            };
            // The size test has to stand first, since both helpers read mains[0]. Name and group
            // are matched separately, so they may come from two different changes.
            const bool one = mains.size() == 1 && mains[0].url == urls[0]->value.url &&
                             std::any_of(places.begin(), places.end(), named) &&
                             std::any_of(places.begin(), places.end(), grouped);
            if (!one)
                Fail(name +
                     ": concurrent renames or moves should end as one of them, once; shown:\n" +
                     ViewText(mains));
        } else if (places.size() == 1 && urls.size() > 1) {
            // Concurrent addresses: one under the name, the others kept as copies.
            const bool one =
                mains.size() == 1 && std::any_of(urls.begin(), urls.end(), [&](const Change* c) {
                    // Reached only after the size test before it, so there is a first entry to
                    // read.
                    return c->value.url == mains[0].url;
                });
            if (!one)
                Fail(name +
                     ": concurrent addresses should end as one bookmark under its name and "
                     "the others as \"NAME (n)\"; shown:\n" +
                     ViewText(mains) + ViewText(copies));
        }
    }
    // A group's one newest spelling is the spelling shown.
    std::map<std::string, std::string> spelled;
    for (const std::string& g : m_finalGroups[0]) spelled[Lower(g)] = g;
    for (const auto& [lower, changes] : m_spellings) {
        const auto it = spelled.find(lower);
        // The group is no longer shown, so there is no spelling to compare.
        if (it == spelled.end()) continue;
        std::vector<const Spelling*> last;
        for (const Spelling& s : changes) {
            bool seenOver = false;
            for (const Spelling& t : changes)
                if (&t != &s && Saw(t.seen, s.machine, s.seq)) seenOver = true;
            if (!seenOver) last.push_back(&s);
        }
        // Several spellings that had not seen each other leave the outcome open; only a single
        // newest one is binding.
        if (last.size() == 1 && last[0]->spelling != it->second)
            Fail("group " + it->second + ": its newest spelling \"" + last[0]->spelling +
                 "\" (by " +
                 (static_cast<std::size_t>(last[0]->machine) < m_machines.size()
                      ? m_machines[static_cast<std::size_t>(last[0]->machine)].label
                      : std::string("the start")) +
                 ", seen over by no other) is not the one shown");
    }
    // Each machine's conflict copies of its own file are gone once it wrote its file.
    for (const Machine& m : m_machines) {
        for (const std::string& name : FilesIn(m.folder))
            if (name.rfind(m.id, 0) == 0 && name.find("conflict") != std::string::npos)
                Fail(m.label + " left a conflict copy of its own file: " + name);
    }
}

// The whole life of a simulation: hook in, machines made, random steps, rounds to rest, judgement,
// hook out. Check can only judge what BringTogether left behind.
Outcome Simulation::Run() {
    SetSyncReadHookForTests([this](const std::string& path) {
        std::lock_guard lock(m_readMutex);
        if (!m_running) return;
        ++m_syncReads;
        const std::string name = fs::path(path).filename().string();
        // Only delivered files are listed, so reading the machine's own file finds nothing and
        // teaches nothing.
        const auto it = m_running->fileKnowledge.find(name);
        if (it != m_running->fileKnowledge.end()) Learn(m_running->knowledge, it->second);
    });
    MakeMachines();
    int steps = m_options.steps;
    // Scales with the number of machines: three stores give 16 steps.
    if (steps <= 0) steps = 4 * m_options.stores + 4;
    const int away = Has(Kind::Offline) && m_options.stores > 1 ? Pick(m_options.stores) : -1;
    // Away for the middle half: with 16 steps from step 4 up to, but not including, step 12. The
    // absent machine can still be drawn to run, so it makes changes nobody sees until it returns.
    const int awayFrom = steps / 4, awayTo = awayFrom + steps / 2;
    for (int step = 0; step < steps; ++step) {
        if (away >= 0 && step == awayFrom)
            m_machines[static_cast<std::size_t>(away)].online = false;
        if (away >= 0 && step == awayTo) {
            Machine& m = m_machines[static_cast<std::size_t>(away)];
            m.online = true;
            m.deliverable = m.history.size();
        }
        // Time: minutes to hours between runs; 200 days while a machine is away.
        if (away >= 0 && step >= awayFrom && step < awayTo) {
            // The 200 days are spread evenly over the absence: 25 days a step when it lasts 8
            // steps.
            m_now += 200 * kDay / std::max(1, awayTo - awayFrom);
        } else {
            m_now += kMinute * (1 + Pick(240));
        }
        Machine& m = m_machines[static_cast<std::size_t>(Pick(m_options.stores))];
        // Any machine may come up, the same one several times in a row too, with zero to three
        // commands.
        RunMachine(m, Pick(4));
    }
    BringTogether();
    Check();
    // The hook holds a pointer to this object, so it has to be removed before the simulation goes
    // out of scope in RunOnce.
    SetSyncReadHookForTests({});
    SetCurrentTimeForTests(0);
    // With two or more machines files must have been read. A count of zero means the hook is not
    // connected, and then no knowledge was ever passed on.
    if (m_syncReads == 0 && m_options.stores > 1) Fail("harness: the read hook was never called");
    return m_out;
}

}  // namespace

// KindNamed compares against these texts and Describe prints them, so a kind's name is written in
// this one place and reads back as the same kind.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Plain:
            return "plain";
        case Kind::Skew:
            return "skew";
        case Kind::Case:
            return "case";
        case Kind::Offline:
            return "offline";
        case Kind::Engine:
            return "engine";
        case Kind::Restore:
            return "restore";
        case Kind::All:
            return "all";
    }
    return "?";
}

std::optional<Kind> KindNamed(const std::string& name) {
    // Exact, case-sensitive match against the kinds listed in kKinds; a kind left out of that list
    // cannot be chosen by name.
    for (const Kind k : kKinds)
        if (name == KindName(k)) return k;
    return std::nullopt;
}

// Gives, for example, "seed 7, 3 stores, kind case, no renames". The step count is not part of the
// text.
std::string Describe(const Options& options) {
    return "seed " + std::to_string(options.seed) + ", " + std::to_string(options.stores) +
           " stores, kind " + KindName(options.kind) + (options.renames ? "" : ", no renames");
}

// Each call builds a new simulation with its own folder, counters and random sequence, so no run
// carries over into the next.
Outcome RunOnce(const Options& options) {
    Simulation simulation(options);
    return simulation.Run();
}

}  // namespace synccheck
