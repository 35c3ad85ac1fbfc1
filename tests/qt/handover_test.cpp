// A second start hands its vellumark:// link to the running window and ends; the window takes
// it once no other window of the program is modal.

#include "platform/system/handover.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qthost.h"
#include "platform/ui/app.h"
#include "qt/qttesting.h"
#include "support/env.h"
#include "support/files.h"
#include "support/folders.h"

namespace {

// Checks that a link or set file given to a second start of the program reaches the window that is
// already running. Some tests listen in this process through Listener and run the real program as
// the sender, some run two real processes, and some call the sending function directly. Both sides
// must work out the same socket path, so SecondStart gives the child the same folders from which
// the test derives it. A test that listens here stops by passing an empty path before its window
// is destroyed.
class Listener : public CDialog {
  public:
    // The tests never show this dialog. It only gives the host an object whose OnHandOver it can
    // call.
    Listener() : CDialog(0) {}
    void OnHandOver(const std::string& request) override { requests.push_back(request); }
    std::vector<std::string> requests;
};

// The address inside is percent-encoded. The tests compare the whole string, so any decoding on
// the way would show.
const std::string kLink = "vellumark://add?url=https%3A%2F%2Fexample.org%2F&title=Example";

// Starts the program as the desktop's scheme handler would, in an environment whose store
// (and so whose hand-over place) is the test's.
QProcess* SecondStart(const TempDir& dir, const std::string& link,
                      const std::vector<std::string>& more = {}) {
    // Has no parent, so the caller owns the process; the tests put it in a unique_ptr.
    auto* process = new QProcess;
    // Starts empty, so the child sees only the variables set below and nothing of the desktop the
    // tests run on.
    QProcessEnvironment env;
    env.insert("HOME", QString::fromStdString(dir.path()));
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.path()));
    // Puts the child's store at data/vellumark/registry.sqlite3 in the test's folder, the path
    // from which the tests derive the socket.
    env.insert("XDG_DATA_HOME", QString::fromStdString(dir.File("data")));
    env.insert("XDG_STATE_HOME", QString::fromStdString(dir.File("state")));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(env);
    QStringList arguments{QString::fromStdString(link)};
    for (const std::string& argument : more) arguments.append(QString::fromStdString(argument));
    // A relative file name among the arguments is resolved against this folder.
    process->setWorkingDirectory(QString::fromStdString(dir.path()));
    process->start(VM_PROGRAM, arguments);
    return process;
}

TEST(HandOver, ASecondStartHandsItsLinkToTheRunningWindowAndEnds) {
    TempDir dir;
    // Must be set before the socket path is worked out, and to the folder SecondStart gives the
    // child, or the two sides could look in different places.
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
    const std::string path = HandOverSocketPath(dir.File("data") + "/vellumark/registry.sqlite3");
    Listener window;
    ASSERT_TRUE(TestHost().ListenForHandOver(window, path));

    std::unique_ptr<QProcess> second(SecondStart(dir, kLink));
    // qWaitFor keeps this process's event loop running, so the listener here can be served while
    // the child runs. waitForFinished would block that loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    // The child may end before its request has been delivered here, so the arrival gets a wait of
    // its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.requests.empty(); }, 10000));
    EXPECT_EQ(window.requests, std::vector<std::string>{kLink});
    // The host outlives this test, so listening ends before the window goes out of scope.
    TestHost().ListenForHandOver(window, {});
}

TEST(HandOver, WithNoWindowRunningTheStartOpensOneThatTakesTheNextHandOver) {
    TempDir dir;
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
    const std::string store = dir.File("data") + "/vellumark/registry.sqlite3";
    const std::string path = HandOverSocketPath(store);
    {
        // A stored group, so the window starts without a box about an empty store.
        QProcess add;
        QProcessEnvironment env;
        env.insert("HOME", QString::fromStdString(dir.path()));
        env.insert("XDG_DATA_HOME", QString::fromStdString(dir.File("data")));
        env.insert("XDG_STATE_HOME", QString::fromStdString(dir.File("state")));
        add.setProcessEnvironment(env);
        add.start(VM_PROGRAM, {"add", "https://example.org/seed", "--group", "Web"});
        // The store has to hold the group before the window below starts, so this process must
        // have ended.
        ASSERT_TRUE(add.waitForFinished(20000));
        ASSERT_EQ(add.exitCode(), 0) << add.readAllStandardError().toStdString();
    }
    std::unique_ptr<QProcess> first(SecondStart(dir, kLink));
    // The first start finds nobody to hand over to, opens its window and listens there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(path); }, 20000))
        << first->readAllStandardError().toStdString();
    // A start that had handed its link over would have ended by now. This one stays, as the
    // window.
    EXPECT_EQ(first->state(), QProcess::Running);
    std::unique_ptr<QProcess> second(SecondStart(dir, kLink));
    // Blocking is fine here, because the listener lives in the first process and not in this one.
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    // Its Add URL waits for the user's OK: ended now, nothing was added.
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(20000));
    // On Unix a process killed by the signal would be reported as CrashExit. NormalExit shows that
    // the window closed itself when asked to.
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    QProcess list;
    QProcessEnvironment env;
    env.insert("HOME", QString::fromStdString(dir.path()));
    env.insert("XDG_DATA_HOME", QString::fromStdString(dir.File("data")));
    env.insert("XDG_STATE_HOME", QString::fromStdString(dir.File("state")));
    list.setProcessEnvironment(env);
    list.start(VM_PROGRAM, {"list"});
    ASSERT_TRUE(list.waitForFinished(20000));
    EXPECT_EQ(list.readAllStandardOutput().toStdString(),
              "https://example.org/seed\thttps://example.org/seed\tWeb\n");
}

TEST(HandOver, ALinkWaitsWhileAnotherWindowIsModal) {
    TempDir dir;
    const std::string path = dir.File("hand-over.socket");
    Listener window;
    ASSERT_TRUE(TestHost().ListenForHandOver(window, path));
    {
        ModalScope dialogOpen;
        // The sender gets its success at once, although the window is modal. The request waits on
        // the receiving side.
        EXPECT_TRUE(QtHost::HandOverToRunningCopy(path, kLink));
        // Time enough for a request that was not held back to arrive and show up in the list.
        QTest::qWait(600);
        EXPECT_TRUE(window.requests.empty());
    }
    // Nothing is sent again: the end of the modal scope alone has to release the request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.requests.empty(); }, 5000));
    EXPECT_EQ(window.requests, std::vector<std::string>{kLink});
    TestHost().ListenForHandOver(window, {});
    // Nobody listens any more: the second start goes on to open its own window.
    EXPECT_FALSE(QtHost::HandOverToRunningCopy(path, kLink));
}

TEST(HandOver, AnOverLongLinkIsRefusedByTheStartItself) {
    TempDir dir;
    std::unique_ptr<QProcess> start(
        SecondStart(dir, "vellumark://add?url=https://example.org/" + std::string(70000, 'a')));
    // A start that opened a window would keep running and fail this wait.
    ASSERT_TRUE(start->waitForFinished(20000));
    EXPECT_EQ(start->exitCode(), 1);
    EXPECT_EQ(start->readAllStandardError().toStdString(),
              "vellumark: The vellumark:// link is too long to be added.\n");
}

TEST(HandOver, OverLongRequestsAreDropped) {
    TempDir dir;
    const std::string path = dir.File("hand-over.socket");
    Listener window;
    ASSERT_TRUE(TestHost().ListenForHandOver(window, path));
    // One byte more than the limit, the shortest request that has to be refused.
    EXPECT_FALSE(QtHost::HandOverToRunningCopy(path, std::string(kMaxHandOverBytes + 1, 'a')));
    EXPECT_TRUE(QtHost::HandOverToRunningCopy(path, kLink));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.requests.empty(); }, 5000));
    // Exactly one entry shows that nothing of the long request got through and that the listener
    // still works after it.
    EXPECT_EQ(window.requests, std::vector<std::string>{kLink});
    TestHost().ListenForHandOver(window, {});
}

// The file manager opens set files with `vellumark %U`: paths (a relative one made absolute
// here, since the running window's folder is another) and file: URIs go over as they are, one
// request each, in order.
TEST(HandOver, ASecondStartHandsItsSetFilesToTheRunningWindow) {
    TempDir dir;
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
    const std::string path = HandOverSocketPath(dir.File("data") + "/vellumark/registry.sqlite3");
    Listener window;
    ASSERT_TRUE(TestHost().ListenForHandOver(window, path));
    // No file is written in this test, and the extensions come in both cases. The names must go
    // over even though nothing exists at those paths.
    const std::string uri = "file://" + dir.path() + "/My%20Links.VLM";
    std::unique_ptr<QProcess> second(SecondStart(dir, "links.vlm", {uri, dir.File("gone.VLM")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    // Each file is a request of its own, so the wait is for all three and not just for the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.requests.size() == 3; }, 10000));
    EXPECT_EQ(window.requests,
              (std::vector<std::string>{dir.File("links.vlm"), uri, dir.File("gone.VLM")}));
    TestHost().ListenForHandOver(window, {});
}

TEST(HandOver, WithNoWindowRunningASetFileOpensOneThatAsksAndChangesNothingUntilAnswered) {
    TempDir dir;
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
    const std::string path = HandOverSocketPath(dir.File("data") + "/vellumark/registry.sqlite3");
    // For the add and list processes only; SecondStart builds its own environment with the same
    // store folders.
    QProcessEnvironment env;
    env.insert("HOME", QString::fromStdString(dir.path()));
    env.insert("XDG_DATA_HOME", QString::fromStdString(dir.File("data")));
    env.insert("XDG_STATE_HOME", QString::fromStdString(dir.File("state")));
    {
        QProcess add;
        add.setProcessEnvironment(env);
        add.start(VM_PROGRAM, {"add", "https://example.org/seed", "--group", "Web"});
        ASSERT_TRUE(add.waitForFinished(20000));
        ASSERT_EQ(add.exitCode(), 0) << add.readAllStandardError().toStdString();
    }
    // The file exists and holds one group with one bookmark, so an import made without an answer
    // would show up in the list below.
    ASSERT_TRUE(
        WriteFileBytes(dir.File("links.VLM"), "[Alpha]\r\nFirst=http://alpha.example/\r\n"));
    std::unique_ptr<QProcess> first(SecondStart(dir, "links.VLM"));
    // No "unknown command": the window starts, listens, and waits for the answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(path); }, 20000))
        << first->readAllStandardError().toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    QProcess list;
    list.setProcessEnvironment(env);
    list.start(VM_PROGRAM, {"list"});
    ASSERT_TRUE(list.waitForFinished(20000));
    // Only the seed is left: neither "Alpha" nor its bookmark was stored, since the window ended
    // without an answer.
    EXPECT_EQ(list.readAllStandardOutput().toStdString(),
              "https://example.org/seed\thttps://example.org/seed\tWeb\n");
}

TEST(HandOver, AWordThatIsNoFileIsStillAnUnknownCommand) {
    TempDir dir;
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
    const std::string path = HandOverSocketPath(dir.File("data") + "/vellumark/registry.sqlite3");
    Listener window;
    ASSERT_TRUE(TestHost().ListenForHandOver(window, path));
    // The second case puts a set file before the bad word. One unknown word refuses the whole
    // start, so /tmp/a.VLM must not be handed over either.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"lst"}, std::vector<std::string>{"/tmp/a.VLM", "lst"}}) {
        // The first word takes the link's place and the rest follow it; in the first case the rest
        // is empty.
        std::unique_ptr<QProcess> start(
            SecondStart(dir, words[0], std::vector<std::string>(words.begin() + 1, words.end())));
        ASSERT_TRUE(start->waitForFinished(20000));
        // An unknown command ends with 2, unlike the 1 of an over-long link.
        EXPECT_EQ(start->exitCode(), 2);
        EXPECT_EQ(start->readAllStandardError().toStdString(),
                  "vellumark: unknown command 'lst'. Try 'vellumark --help'.\n");
    }
    // Nothing was handed over for a start that was refused.
    QTest::qWait(300);
    // An empty list after the wait also covers the set file that stood before the unknown word.
    EXPECT_TRUE(window.requests.empty());
    TestHost().ListenForHandOver(window, {});
}

}  // namespace
