// The Syncthing pair's processes: free ports, homes, the configuration, start and stop.

#include "support/syncthing.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "support/files.h"
#include "support/syncthingprocess.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace syncthing_process;

namespace {

// A side that ignores SIGTERM this long gets SIGKILL.
constexpr auto kStopGrace = 10s;
// The full rescan is a backstop only: the watcher and Rescan carry changes at once.
constexpr int kRescanIntervalS = 2;
constexpr int kWatcherDelayS = 1;
// Every variable through which a child could be sent elsewhere than the loopback address.
const char* const kProxyVariables[] = {"http_proxy",  "https_proxy", "all_proxy", "HTTP_PROXY",
                                       "HTTPS_PROXY", "ALL_PROXY",   "no_proxy",  "NO_PROXY"};

// Takes the first PATH entry that holds a regular file this process may execute. An unset PATH and
// a program that is nowhere both give an empty string.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // By POSIX rule an empty entry stands for the current directory; it is not searched here.
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + program;
        struct stat info {};
        // The file type is checked as well because X_OK also holds for a directory, where it means
        // the right to search it.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// The lowest port the kernel hands out to bind(0) and to outgoing connections.
int FirstEphemeralPort() {
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int first = 0;
    // With 0 for an unreadable range, FreePorts finds no room below it and leaves the choice to
    // the kernel.
    return range >> first ? first : 0;
}

// A socket bound to 127.0.0.1:port (0: any), or -1; the port bound is put in port.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    // For port 0 the kernel picks the number during bind, and getsockname is what reveals it.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Free ports on 127.0.0.1, held together while they are picked so that none comes twice. They
// lie below the ephemeral range, where no outgoing connection (a REST call of this test, a
// dial of another test's Syncthing) can take one before Syncthing binds it.
std::vector<int> FreePorts(std::size_t count) {
    // With a first ephemeral port of 32768, bottom is 22768 and the draws lie between 22768 and
    // 32767.
    const int top = FirstEphemeralPort();
    const int bottom = std::max(1024, top - 10000);
    std::random_device seed;
    std::mt19937 random(seed());
    std::vector<int> fds, ports;
    for (int tries = 0; ports.size() < count && tries < 1000; ++tries) {
        // Fewer than 1000 candidates are not worth drawing from: a top of 1500 leaves 476 above
        // 1024, so port 0 is asked for instead. The same happens when top is 0, where the
        // difference is negative.
        int port = top - bottom >= 1000
                       ? bottom + static_cast<int>(random() % static_cast<unsigned>(top - bottom))
                       : 0;
        const int fd = BindLoopback(port);
        // A port in use, or one drawn a second time and still held in fds, costs one try and no
        // more.
        if (fd < 0) continue;
        fds.push_back(fd);
        ports.push_back(port);
    }
    // Syncthing has to bind these ports itself. The sockets never listened or connected, so
    // closing them leaves nothing behind that would keep a port occupied.
    for (const int fd : fds) ::close(fd);
    // All or nothing: Start takes an empty list for failure and otherwise indexes all four
    // entries.
    if (ports.size() != count) ports.clear();
    return ports;
}

// Starts argv in its own process group with stdout and stderr appended to log. The child dies
// with this process, so that a crashed test leaves no Syncthing behind.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& log, std::string& why) {
    // O_APPEND lets the generate run and the later serve run of a side share one log without the
    // second wiping out the first.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || in < 0) {
        why = "cannot open " + log + ": " + std::strerror(errno);
        if (out >= 0) ::close(out);
        if (in >= 0) ::close(in);
        return -1;
    }
    // Both pointer arrays are built before the fork. In a process with threads, the child may make
    // only async-signal-safe calls until execve, and allocating memory is not one of them.
    std::vector<char*> args, env;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    // Linux ties the death signal to the thread that forked, not to the whole process, so the
    // thread that calls Start has to live as long as the two instances should.
    if (pid == 0) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the parent died before prctl took effect, no death signal would ever come; a changed
        // parent id gives that away. Status 126 here and 127 after a failed execve reach the
        // caller as ordinary exit statuses.
        if (::getppid() != parent) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::close_range(3, ~0U, 0);
        ::execve(args[0], args.data(), env.data());
        ::_exit(127);
    }
    // Saved at once, since the two closes below may overwrite errno.
    const int forkError = errno;
    ::close(out);
    ::close(in);
    if (pid < 0) {
        why = std::string("fork failed: ") + std::strerror(forkError);
        return -1;
    }
    // Also from this side, so that a signal to the group reaches it whichever runs first.
    ::setpgid(pid, pid);
    return pid;
}

}  // namespace

namespace syncthing_process {

std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("was killed by ") + ::strsignal(WTERMSIG(status));
    return "ended";
}

// The child's status once it has ended (then it is reaped), nothing while it runs.
std::optional<int> Reaped(pid_t pid) {
    int status = 0;
    pid_t done;
    do done = ::waitpid(pid, &status, WNOHANG);
    while (done < 0 && errno == EINTR);
    // waitpid gives 0 while the child runs and -1 when it is no longer ours; both come out as
    // nothing, so a caller that must tell them apart asks HasEnded.
    if (done == pid) return status;
    return std::nullopt;
}

// Ended and not yet reaped; a child that is no longer ours (reaped elsewhere) counts as ended.
bool HasEnded(pid_t pid) {
    // WNOWAIT leaves the child's status in place for a later waitpid. For a child still running,
    // waitid succeeds under WNOHANG with si_pid 0, which differs from pid and gives false.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return errno == ECHILD;
    }
    return info.si_pid == pid;
}

}  // namespace syncthing_process

namespace {

// A returned status means the child is reaped, and its pid must not be signalled or waited for
// again. On a timeout nothing is reaped, and killing and collecting the child is left to the
// caller, as in Generate. The child is looked at before the clock, so even a deadline already past
// gets one look.
std::optional<int> WaitUntil(pid_t pid, SyncthingPair::Clock::time_point deadline) {
    for (;;) {
        if (auto status = Reaped(pid)) return status;
        if (SyncthingPair::Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

// True for a running child and for one that has ended but is not reaped. ECHILD means the pid is
// no longer held for us and its number may go to some other process, so Stop asks this before it
// sends SIGKILL.
bool IsOurChild(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 ||
           errno != ECHILD;
}

// libxml2's tree, freed with its document.
struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// libxml2 takes its strings as unsigned char; only the pointer's type changes here.
const xmlChar* X(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// Finds the first direct child element of that name. A null parent gives null, so lookups can be
// chained and checked once at the end: Child(Child(root, "defaults"), "folder") is null when
// either element is missing.
xmlNode* Child(xmlNode* parent, const char* name) {
    for (xmlNode* n = parent ? parent->children : nullptr; n != nullptr; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, X(name)) == 0) return n;
    }
    return nullptr;
}

// Gathers the nodes before anything is done to them, so RemoveChildren can free each one without
// reading a next pointer out of freed memory.
std::vector<xmlNode*> Children(xmlNode* parent, const char* name) {
    std::vector<xmlNode*> found;
    for (xmlNode* n = parent ? parent->children : nullptr; n != nullptr; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, X(name)) == 0) found.push_back(n);
    }
    return found;
}

// A null node, a missing attribute and an empty one all give an empty string. xmlGetProp returns a
// copy, which is freed here once its text is taken over.
std::string Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, X(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

void SetAttribute(xmlNode* node, const char* name, const std::string& value) {
    xmlSetProp(node, X(name), X(value.c_str()));
}

// The element's text becomes value, taken literally; the element is made when missing.
void SetText(xmlNode* parent, const char* name, const std::string& value) {
    // Only the first element of that name is changed. For names that may occur several times, such
    // as listenAddress, Configure calls RemoveChildren first, so that exactly one is left.
    xmlNode* node = Child(parent, name);
    // Made without content, because xmlNewChild expects text whose special characters are already
    // escaped; xmlNodeAddContent below takes the raw value.
    if (node == nullptr) node = xmlNewChild(parent, nullptr, X(name), nullptr);
    while (node->children != nullptr) {
        xmlNode* old = node->children;
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }
    xmlNodeAddContent(node, X(value.c_str()));
}

void RemoveChildren(xmlNode* parent, const char* name) {
    for (xmlNode* n : Children(parent, name)) {
        xmlUnlinkNode(n);
        xmlFreeNode(n);
    }
}

XmlDoc ReadConfig(const std::string& path) {
    // NONET keeps the parser off the network, and NOBLANKS drops the old indentation so that the
    // file can be indented afresh when saved. A file that cannot be parsed gives a null document,
    // which the callers check.
    return XmlDoc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS));
}

// Letters and digits need no escaping, neither in config.xml nor in the X-API-Key header, the two
// places where the key is used.
std::string RandomKey() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::ifstream random("/dev/urandom", std::ios::binary);
    std::string key;
    for (int i = 0; i < 32; ++i) {
        const unsigned char byte = static_cast<unsigned char>(random.get());
        // The -1 leaves out the string's closing zero, so 62 characters remain: byte 200 gives 200
        // % 62 = 14, the letter "o".
        key += kLetters[byte % (sizeof kLetters - 1)];
    }
    return key;
}

}  // namespace

SyncthingPair::SyncthingPair() {
    m_sides[A].name = "A";
    m_sides[B].name = "B";
}

SyncthingPair::~SyncthingPair() {
    Stop();
    // A handle is still null when Rest was never called for that side.
    for (void* handle : m_rest) {
        if (handle != nullptr) curl_easy_cleanup(static_cast<CURL*>(handle));
    }
}

// The returns before Launch need no cleaning up, since Generate reaps its own child whether it
// ends in time or not. From Launch on a process may be running, so a failure goes through Stop.
std::string SyncthingPair::Start(Clock::time_point deadline) {
    m_program = FindOnPath("syncthing");
    if (m_program.empty()) {
        return "Syncthing is not installed: no syncthing on PATH (apt-get install syncthing)";
    }
    const std::vector<int> ports = FreePorts(4);
    if (ports.empty()) return "no free ports on 127.0.0.1 for Syncthing";
    for (int s : {A, B}) {
        Side& side = m_sides[s];
        side.home = m_root.File("home-" + side.name);
        side.folder = m_root.File("folder-" + side.name);
        side.log = m_root.File("syncthing-" + side.name + ".log");
        // A takes ports 0 and 1 of the list, B takes 2 and 3.
        side.guiPort = ports[2 * s];
        side.listenPort = ports[2 * s + 1];
        side.apiKey = RandomKey();
        std::error_code error;
        // The folder marker lets each side take its folder as present from the first scan.
        fs::create_directories(side.folder + "/.stfolder", error);
        if (error) return "cannot make " + side.folder + ": " + error.message();
        if (std::string why = Generate(s, deadline); !why.empty()) return why;
    }
    // A second loop, because each configuration names the other side's device id, and that is
    // known only after both have been generated.
    for (int s : {A, B}) {
        if (std::string why = Configure(s); !why.empty()) return why;
    }
    // A side that cannot start takes the other down with it: a skipped test leaves nothing.
    std::string why = Launch(m_sides[A]);
    if (why.empty()) why = Launch(m_sides[B]);
    if (why.empty()) why = WaitAnswering(A, deadline);
    if (why.empty()) why = WaitAnswering(B, deadline);
    // B listens by now; the change of A's configuration makes A dial it at once.
    if (why.empty()) why = GiveAddress(A);
    if (!why.empty()) Stop();
    return why;
}

// Copies this process's environment without the proxy variables, the STTRACE switches and the
// names set again below. A name left in twice would leave it to the child which of the two values
// counts.
std::vector<std::string> SyncthingPair::LaunchEnvironment(const Side& side) const {
    std::vector<std::string> environment;
    auto overridden = [](const std::string& entry) {
        // "HOME=/x" gives "HOME"; an entry without "=" counts as a name in full, because substr
        // then takes everything.
        const std::string name = entry.substr(0, entry.find('='));
        for (const char* proxy : kProxyVariables) {
            if (name == proxy) return true;
        }
        return name == "HOME" || name == "STNOUPGRADE" || name == "STNORESTART" ||
               name == "STNODEFAULTFOLDER" || name == "STMONITORED" || name == "GOMAXPROCS" ||
               name.rfind("STTRACE", 0) == 0;
    };
    for (char** e = environ; *e != nullptr; ++e) {
        if (!overridden(*e)) environment.emplace_back(*e);
    }
    // Its own home, so that nothing of the user's own Syncthing is read or written.
    environment.push_back("HOME=" + side.home);
    environment.push_back("STNOUPGRADE=1");
    environment.push_back("STNORESTART=1");
    // Without it a monitor process runs Syncthing again as its child, in a process group of
    // its own that outlives the monitor; this way the process started is the one that syncs.
    environment.push_back("STMONITORED=yes");
    environment.push_back("STNODEFAULTFOLDER=1");
    // Two cores each: the machine is shared with the other tests.
    environment.push_back("GOMAXPROCS=2");
    return environment;
}

// Lets Syncthing write the side's home and config.xml itself, then reads the device id back out of
// that file. Configure needs the id of both sides.
std::string SyncthingPair::Generate(int s, Clock::time_point deadline) {
    Side& side = m_sides[s];
    std::string why;
    const pid_t pid = Spawn({m_program, "generate", "--home=" + side.home, "--no-default-folder",
                             "--skip-port-probing"},
                            LaunchEnvironment(side), side.log, why);
    if (pid < 0) return "cannot run syncthing generate: " + why;
    // The earlier limit wins: with 10 s left until the deadline the run gets 10 s, with 60 s left
    // it gets 30.
    const std::optional<int> status = WaitUntil(pid, std::min(deadline, Clock::now() + 30s));
    // WaitUntil gave up without reaping, so the whole process group is killed and the child
    // collected before the error is returned.
    if (!status) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return "syncthing generate did not finish in time:\n" + LogTail(s);
    }
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        return "syncthing generate " + DescribeStatus(*status) + ":\n" + LogTail(s);
    }
    XmlDoc config = ReadConfig(side.home + "/config.xml");
    xmlNode* root = config ? xmlDocGetRootElement(config.get()) : nullptr;
    // The first device element below the root is taken as the side's own. An unreadable file gives
    // a null root, which passes through Child and Attribute and ends as an empty id.
    side.deviceId = Attribute(Child(root, "device"), "id");
    if (side.deviceId.empty()) {
        return "syncthing generate left no device id in " + side.home + "/config.xml";
    }
    return {};
}

// Edits the generated file rather than writing a new one, so settings not touched here keep the
// values Syncthing chose. It has to run after Generate has succeeded for both sides and before
// Launch, since the file is written from outside and a running instance would not expect that.
std::string SyncthingPair::Configure(int s) const {
    const Side& side = m_sides[s];
    // A is 0 and B is 1, so 1 - s is the other side.
    const Side& peer = m_sides[1 - s];
    const std::string path = side.home + "/config.xml";
    XmlDoc config = ReadConfig(path);
    xmlNode* root = config ? xmlDocGetRootElement(config.get()) : nullptr;
    xmlNode* options = Child(root, "options");
    xmlNode* gui = Child(root, "gui");
    xmlNode* defaults = Child(root, "defaults");
    xmlNode* folderDefaults = Child(defaults, "folder");
    xmlNode* deviceDefaults = Child(defaults, "device");
    // Also catches a file that could not be parsed, as a null root makes all of these lookups
    // null.
    if (!options || !gui || !folderDefaults || !deviceDefaults) {
        return "syncthing generate wrote a config.xml without options, gui or defaults: " + path;
    }

    SetAttribute(Child(root, "device"), "name", side.name);
    // Addresses come later, through the REST API (Start, WaitConnected): two instances that
    // dial each other at once can hang on the greeting for 20 s.
    xmlNode* device = xmlCopyNode(deviceDefaults, 1);
    SetAttribute(device, "id", peer.deviceId);
    SetAttribute(device, "name", peer.name);
    RemoveChildren(device, "address");
    // "dynamic" leaves the address to discovery, which is switched off further down, so this side
    // cannot dial the peer before GiveAddress names a real address.
    SetText(device, "address", "dynamic");
    SetText(device, "autoAcceptFolders", "false");
    // Placed behind the side's own entry, which thus stays the first device, the one that Child
    // finds.
    xmlAddNextSibling(Child(root, "device"), device);

    xmlNode* folder = xmlCopyNode(folderDefaults, 1);
    SetAttribute(folder, "id", kFolderId);
    SetAttribute(folder, "label", kFolderId);
    SetAttribute(folder, "path", side.folder);
    SetAttribute(folder, "type", "sendreceive");
    SetAttribute(folder, "rescanIntervalS", std::to_string(kRescanIntervalS));
    SetAttribute(folder, "fsWatcherEnabled", "true");
    SetAttribute(folder, "fsWatcherDelayS", std::to_string(kWatcherDelayS));
    // The template's device entries go, so that the folder is shared between exactly these two; a
    // side lists itself as a member too.
    RemoveChildren(folder, "device");
    for (const Side* member : {&side, &peer}) {
        xmlNode* shared = xmlNewNode(nullptr, X("device"));
        SetAttribute(shared, "id", member->deviceId);
        SetAttribute(shared, "introducedBy", "");
        xmlAddChild(folder, shared);
    }
    xmlAddPrevSibling(gui, folder);

    SetAttribute(gui, "enabled", "true");
    // Rest talks plain http to this port, so TLS has to be off.
    SetAttribute(gui, "tls", "false");
    SetText(gui, "address", "127.0.0.1:" + std::to_string(side.guiPort));
    SetText(gui, "apikey", side.apiKey);

    // An entry left over from generate would make the side listen on a further address, and
    // SetText alone would replace only the first.
    RemoveChildren(options, "listenAddress");
    SetText(options, "listenAddress", "tcp://127.0.0.1:" + std::to_string(side.listenPort));
    RemoveChildren(options, "globalAnnounceServer");
    SetText(options, "globalAnnounceEnabled", "false");
    SetText(options, "localAnnounceEnabled", "false");
    SetText(options, "relaysEnabled", "false");
    SetText(options, "natEnabled", "false");
    SetText(options, "announceLANAddresses", "false");
    // No STUN server is asked for the outside address.
    SetText(options, "stunKeepaliveStartS", "0");
    SetText(options, "startBrowser", "false");
    SetText(options, "autoUpgradeIntervalH", "0");
    // -1 declines usage reporting for good; no question is left open for it either.
    SetText(options, "urAccepted", "-1");
    SetText(options, "urSeen", "3");
    SetText(options, "crashReportingEnabled", "false");
    // A side that dialled before the other listened tries again soon.
    SetText(options, "reconnectionIntervalS", "1");
    RemoveChildren(options, "unackedNotificationID");

    if (xmlSaveFormatFileEnc(path.c_str(), config.get(), "UTF-8", 1) < 0) {
        return "cannot write " + path;
    }
    return {};
}

// Sets side.pid, by which Stop knows there is something to end. It returns as soon as the fork is
// done, so a program that cannot be executed shows up only in WaitAnswering, as an exit with
// status 127.
std::string SyncthingPair::Launch(Side& side) const {
    std::string why;
    side.pid = Spawn({m_program, "serve", "--home=" + side.home, "--no-browser", "--no-restart",
                      "--no-upgrade", "--logflags=3"},
                     LaunchEnvironment(side), side.log, why);
    if (side.pid < 0) return "cannot start syncthing " + side.name + ": " + why;
    return {};
}

// Reads the whole log but holds no more than the wanted number of lines, dropping the oldest as
// new ones come. A log that cannot be opened gives the same text as an empty one.
std::string SyncthingPair::LogTail(int s, int lines) const {
    std::ifstream in(m_sides[s].log);
    std::deque<std::string> tail;
    for (std::string line; std::getline(in, line);) {
        tail.push_back(line);
        if (static_cast<int>(tail.size()) > lines) tail.pop_front();
    }
    std::string text;
    for (const std::string& line : tail) text += "  " + line + "\n";
    return text.empty() ? "  (it printed nothing)\n" : text;
}

// Both sides are asked to end before either is waited for, and they share one deadline, so two
// stubborn sides cost 10 s together and not 20. A second call finds every pid at -1 and does
// nothing.
void SyncthingPair::Stop() {
    for (Side& side : m_sides) {
        // The minus sign addresses the process group that Spawn made. The check matters: a pid of
        // 0 would signal the test's own group, and -1 would turn into process 1.
        if (side.pid > 0) ::kill(-side.pid, SIGTERM);
    }
    const auto deadline = Clock::now() + kStopGrace;
    for (Side& side : m_sides) {
        if (side.pid <= 0) continue;
        while (!HasEnded(side.pid) && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
        // The unreaped leader keeps its group's id, so this reaches only what it started.
        if (IsOurChild(side.pid)) ::kill(-side.pid, SIGKILL);
        // Collects the status so that no zombie stays behind. Only an interrupted wait is
        // repeated; a child already reaped elsewhere ends the loop with ECHILD.
        while (::waitpid(side.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        side.pid = -1;
    }
}
