// The registry beyond one store in memory: the classes roots as a view of the desktop's
// associations, the default path, the file's mode and journal, two processes on one file, and
// a crash in the middle of a transaction.

#include "platform/registry/registry.h"
#include "platform/registry_helpers.h"

namespace {

using namespace registry_test;

// tests/support/datahome.cpp keeps this program away from the user's real store.

// --- the classes roots as a view of the desktop's associations -----------------------------

class RegistryAssociations : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(RegistryOpenStore("", false)); }
    // The view is set for the whole process, so it is taken away again before other tests run.
    void TearDown() override {
        RegistrySetAssociationView(nullptr);
        RegistryOpenStore("", true);
    }
};

TEST_F(RegistryAssociations, WithoutAViewTheClassesKeysDoNotExist) {
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".htm"));
    // The same classes root under its other name, with the case changed because key names ignore
    // case.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\CLASSES\\ftp\\shell\\open\\command"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Classes"));
    // QueryDefault gives a failure as its error number in angle brackets, which keeps a missing
    // key apart from a key without a default value, shown as "".
    EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, ".htm"),
              "<" + std::to_string(ERROR_FILE_NOT_FOUND) + ">");
}

TEST_F(RegistryAssociations, TheViewAnswersReadOnly) {
    RegistrySetAssociationView(std::make_shared<FakeAssociations>());
    EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, ".htm"), "firefox.desktop");
    EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "firefox.desktop\\shell\\open\\command"),
              "firefox %1");
    EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "firefox.desktop"), "");  // no default value
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".txt"));

    HKEY k = nullptr;
    // The path through HKEY_LOCAL_MACHINE must reach the same view as HKEY_CLASSES_ROOT.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\CLASSES\\ftp\\shell\\open\\command", 0,
                            KEY_QUERY_VALUE, &k),
              ERROR_SUCCESS);
    char buffer[261];
    DWORD size = sizeof buffer, type = 0;
    EXPECT_EQ(RegQueryValueExA(k, nullptr, nullptr, &type, reinterpret_cast<unsigned char*>(buffer),
                               &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "firefox %1");
    EXPECT_EQ(type, REG_SZ);
    // The key comes from the view and not from the store, so neither setting nor deleting its
    // default value is possible.
    EXPECT_EQ(SetSz(k, "", "evil"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(k, ""), ERROR_ACCESS_DENIED);
    RegCloseKey(k);

    // Relative opens below the view, and HKLM\Software\Classes reached in steps.
    HKEY software = Create(HKEY_LOCAL_MACHINE, "Software");
    // Software itself is a plain key and can be created; the view begins one step below it, at
    // Classes.
    HKEY classes = nullptr;
    ASSERT_EQ(Open(software, "classes", classes), ERROR_SUCCESS);
    EXPECT_EQ(QueryDefault(classes, ".htm"), "firefox.desktop");
    RegCloseKey(classes);
    RegCloseKey(software);

    HKEY created = nullptr;
    // Writes are refused under both names of the root, for new keys, for existing ones and for
    // values on the root itself.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".new", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &created, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes\\.new", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &created, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ".htm"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Classes"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetSz(HKEY_CLASSES_ROOT, "x", "y"), ERROR_ACCESS_DENIED);

    // The rest of HKEY_LOCAL_MACHINE, and HKEY_CURRENT_USER, are plain keys.
    HKEY other = Create(HKEY_LOCAL_MACHINE, "Software\\Other");
    EXPECT_EQ(SetSz(other, "v", "1"), ERROR_SUCCESS);
    RegCloseKey(other);
    // Windows merges the user's own classes into HKEY_CLASSES_ROOT. Here they are ordinary stored
    // keys and do not appear there.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Classes\\.mine"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".mine"));
}

// --- where the store lives ----------------------------------------------------------------

TEST(RegistryFile, DefaultPathFollowsXdgDataHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(RegistryDefaultPath(), "/data/home/vellumark/registry.sqlite3");
    }
    // Stays set for both blocks below, which fall back to the home folder.
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(RegistryDefaultPath(), "/home/someone/.local/share/vellumark/registry.sqlite3");
    }
    {
        // The XDG base directory rules call for absolute paths, so a relative one is ignored as if
        // the variable were unset.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/not/used");
        EXPECT_EQ(RegistryDefaultPath(), "/home/someone/.local/share/vellumark/registry.sqlite3");
    }
}

// Asks through a connection of its own, past the registry code. WAL mode is recorded in the
// database file, so a fresh connection sees it. If no row comes back the result is empty, which
// fails the comparison.
std::string JournalMode(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    std::string mode;
    if (sqlite3_step(st) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return mode;
}

// SQLite answers with the single row "ok" for a sound file and otherwise with descriptions of the
// damage, so the first row is enough to decide.
std::string IntegrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Waits up to 5 seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    std::string result;
    if (sqlite3_step(st) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

TEST(RegistryFile, CreatesTheFolderAndAPrivateFileInWalMode) {
    TempDir tmp("vm-registry");
    // Neither folder of this path exists yet, so opening the store has to make both.
    const std::string file = tmp.File("deep/er/registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, false));
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Tarvossen");
    SetSz(k, "v", "persisted");
    RegCloseKey(k);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask keeps the permission bits: 0600 lets the owner read and write and gives others
    // nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Has to be looked at while the store is open, because SQLite removes the journal when the
    // last connection closes cleanly.
    ASSERT_EQ(stat((file + "-wal").c_str(), &st), 0);  // the journal is as private
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(JournalMode(file), "wal");
    // Closing and opening again makes the next reads come from the file, not from anything held in
    // memory.
    RegistryCloseStore();

    ASSERT_TRUE(RegistryOpenStore(file, false));
    k = nullptr;
    // The key was created in mixed case and is found in lower case, now from the stored file.
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "software\\tarvossen", k), ERROR_SUCCESS);
    EXPECT_EQ(EnumValues(k), (std::vector<Val>{{"v", REG_SZ, Sz("persisted")}}));
    RegCloseKey(k);
    // Leaves the file before its temporary folder goes away, and gives later tests a store without
    // a file.
    RegistryOpenStore("", true);
}

TEST(RegistryFile, OpeningAStoreThatHoldsTheSchemaWritesNothing) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, false));
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Tarvossen");
    SetSz(k, "v", "kept");
    RegCloseKey(k);
    RegistryCloseStore();  // the last connection folds the journal into the file
    // Taken after closing, when the file holds everything; while the store is open, commits may
    // still sit in the journal.
    const std::string before = ReadFileBytes(file);
    ASSERT_TRUE(RegistryOpenStore(file, false));
    // Measured before closing, since the journal file is gone afterwards. Size 0 means that
    // opening wrote no page, not even to set up the schema again.
    const auto journal = std::filesystem::file_size(file + "-wal");
    RegistryCloseStore();
    EXPECT_EQ(journal, 0u);
    EXPECT_EQ(ReadFileBytes(file), before);
    RegistryOpenStore("", true);
}

TEST(RegistryFile, OpeningAStoreAndSettingWhatItHoldsWritesNothing) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    const std::string data = "persisted";
    // One transaction that creates the key and sets a string and a number. Run again with the same
    // text, the create, both sets and the commit must all find nothing to write.
    const auto setTo = [&](const std::string& text) {
        RegistryTransaction txn;
        HKEY k = Create(HKEY_CURRENT_USER, "Software\\Tarvossen");
        SetSz(k, "v", text);
        const DWORD dword = 7;
        EXPECT_EQ(RegSetValueExA(k, "d", 0, REG_DWORD, &dword, sizeof dword), ERROR_SUCCESS);
        RegCloseKey(k);
        EXPECT_TRUE(txn.Commit());
    };
    // Works only while the store is open; the journal file does not outlast a clean close.
    const auto journal = [&] { return std::filesystem::file_size(file + "-wal"); };
    ASSERT_TRUE(RegistryOpenStore(file, false));
    setTo(data);
    RegistryCloseStore();
    const std::string closed = ReadFileBytes(file);

    ASSERT_TRUE(RegistryOpenStore(file, false));
    setTo(data);
    EXPECT_EQ(journal(), 0u);  // not one page went to the journal
    // The counter-check: a real change does grow the journal, so the 0 above is not just a size
    // that stays at 0.
    setTo(data + " again");
    EXPECT_GT(journal(), 0u);
    // Puts the first text back. The values now equal those at the start, yet the file differs,
    // because pages were written on the way.
    setTo(data);
    RegistryCloseStore();
    EXPECT_NE(ReadFileBytes(file), closed);  // the change counter moved

    // A new base for comparison, as the bytes differ from the first closed file although the
    // values are the same.
    const std::string changed = ReadFileBytes(file);
    ASSERT_TRUE(RegistryOpenStore(file, false));
    setTo(data);
    EXPECT_EQ(journal(), 0u);
    RegistryCloseStore();
    EXPECT_EQ(ReadFileBytes(file), changed);
    RegistryOpenStore("", true);
}

TEST(RegistryFile, AStoreThatCannotBeOpenedIsRefused) {
    TempDir tmp("vm-registry");
    ASSERT_TRUE(WriteFileBytes(tmp.File("plain"), "not a folder"));
    // The parent of this path is a regular file, so the folder for the store cannot be made.
    EXPECT_FALSE(RegistryOpenStore(tmp.File("plain/registry.sqlite3"), false));
    std::filesystem::create_directory(tmp.File("dir.sqlite3"));
    EXPECT_FALSE(RegistryOpenStore(tmp.File("dir.sqlite3"), false));
    // Has the size of a real database but not SQLite's header, so it is recognized as something
    // else.
    const std::string garbage(8192, 'g');
    ASSERT_TRUE(WriteFileBytes(tmp.File("garbage.sqlite3"), garbage));
    EXPECT_FALSE(RegistryOpenStore(tmp.File("garbage.sqlite3"), false));
    // The refused file keeps its size: it was not emptied or replaced by a new store.
    EXPECT_EQ(std::filesystem::file_size(tmp.File("garbage.sqlite3")), garbage.size());
    RegistryOpenStore("", true);
}

TEST(RegistryFile, ACallWithoutAStoreOpensTheDefaultFile) {
    TempDir tmp("vm-registry");
    // Set before the store is closed, because the default path is worked out from the environment
    // when a later call opens the file.
    ScopedEnv xdg("XDG_DATA_HOME", tmp.path().c_str());
    // With no store open, the next registry call has to open one by itself.
    RegistryCloseStore();
    HKEY k = Create(HKEY_CURRENT_USER, "Lazy");
    RegCloseKey(k);
    EXPECT_TRUE(std::filesystem::exists(tmp.File("vellumark/registry.sqlite3")));
    RegistryCloseStore();
    {
        RegistryTransaction txn;  // opens it lazily as well
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Lazy"));
    }
    RegistryOpenStore("", true);
}

// --- other processes on the same file -----------------------------------------------------
//
// A child process is this test program run again with VM_REGISTRY_CHILD naming its job, so
// that it starts with no inherited database connection.

int RunRegistryChild(const std::string& job, const std::string& file, bool wait = true,
                     pid_t* pidOut = nullptr) {
    // The child learns its job and file from these two variables, and RegistryChild.Job skips
    // itself if either is missing.
    const ChildEnvironment environment = {{"VM_REGISTRY_CHILD", job}, {"VM_REGISTRY_FILE", file}};
    const pid_t pid = StartChild("RegistryChild.Job", environment);
    if (pidOut) *pidOut = pid;
    // With wait the result is the child's exit code. Without it the 0 says nothing about the
    // child; the caller takes the pid from pidOut and calls WaitChild later.
    return wait ? WaitChild(pid) : 0;
}

// The jobs a child can do; the exit code tells the parent how it went.
int ChildJob(const std::string& job, const std::string& file) {
    // Each failing step has its own code, so the parent's failed comparison shows how far the
    // child got.
    if (!RegistryOpenStore(file, true)) return 10;
    // Searching from position 0 backwards makes this a test for a prefix; what follows it, "A" in
    // "writerA", names the writer's key and starts its value names.
    if (job.rfind("writer", 0) == 0) {
        // Many small transactions and single writes racing with another writer.
        const std::string me = job.substr(6);
        // Each round adds five values to the writer's own key in one transaction and then a single
        // value to the shared key. Over 150 rounds that makes 750 and 150, the numbers the parent
        // counts.
        for (int i = 0; i < 150; ++i) {
            RegistryTransaction txn;
            HKEY k = nullptr;
            if (RegCreateKeyExA(HKEY_CURRENT_USER, "Shared\\" + me, 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &k, nullptr) != ERROR_SUCCESS)
                return 11;
            for (int j = 0; j < 5; ++j)
                if (SetSz(k, me + "-" + std::to_string(i) + "-" + std::to_string(j), "x") !=
                    ERROR_SUCCESS)
                    return 12;
            RegCloseKey(k);
            // Commits before the single write below, so that the latter stands on its own although
            // txn lives until the end of the round.
            if (!txn.Commit()) return 13;
            HKEY shared = nullptr;
            if (RegCreateKeyExA(HKEY_CURRENT_USER, "Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &shared, nullptr) != ERROR_SUCCESS)
                return 14;
            if (SetSz(shared, me + std::to_string(i), "y") != ERROR_SUCCESS) return 15;
            RegCloseKey(shared);
        }
        return 0;
    }
    if (job == "add") {
        HKEY k = Create(HKEY_CURRENT_USER, "Watched");
        return SetSz(k, "fromChild", "1") == ERROR_SUCCESS ? 0 : 20;
    }
    if (job == "delete") {
        return RegDeleteTreeA(HKEY_CURRENT_USER, "Watched") == ERROR_SUCCESS ? 0 : 21;
    }
    if (job == "crash") {
        // Begins a big change of the store and dies in the middle of it.
        RegistryTransaction txn;
        // Removes the parent's Software\Old as well, so the parent can tell whether a deletion
        // that was never committed is undone.
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software");
        HKEY k = Create(HKEY_CURRENT_USER, "Software\\New");
        const std::string data(200, 'z');
        // The data comes to 20 million characters. A change of this size may reach the journal in
        // part before any commit, and the next open must then disregard it.
        for (int i = 0; i < 100000; ++i) SetSz(k, "value" + std::to_string(i), data);
        // Ends the process without running destructors, so the transaction is neither committed
        // nor rolled back by its own code. The 42 shows that the child came this far.
        _exit(42);
    }
    if (job == "hold") {
        // Holds the write lock for a while, then commits.
        RegistryTransaction txn;
        HKEY k = Create(HKEY_CURRENT_USER, "Held");
        SetSz(k, "v", "child");
        RegCloseKey(k);
        // The marker is made after the writes, so once the parent sees it the child's transaction
        // already has the lock.
        const std::string marker = file + ".locked";
        FILE* f = std::fopen(marker.c_str(), "w");
        if (f) std::fclose(f);
        // Long enough for the parent to notice the marker and still be kept waiting for a
        // measurable time.
        usleep(700 * 1000);
        return txn.Commit() ? 0 : 30;
    }
    if (job == "holdlong") {
        RegistryTransaction txn;
        HKEY k = Create(HKEY_CURRENT_USER, "Held");
        SetSz(k, "v", "child");
        RegCloseKey(k);
        const std::string marker = file + ".locked";
        FILE* f = std::fopen(marker.c_str(), "w");
        if (f) std::fclose(f);
        // Longer than the parent's timeout of 200 ms, so the parent gives up while the lock is
        // still held.
        usleep(1500 * 1000);
        return txn.Commit() ? 0 : 31;
    }
    // An unknown job name must not look like success.
    return 99;
}

TEST(RegistryChild, Job) {
    const char* job = std::getenv("VM_REGISTRY_CHILD");
    const char* file = std::getenv("VM_REGISTRY_FILE");
    if (!job || !file) GTEST_SKIP() << "runs only as a child of the registry tests";
    // _exit does not flush the C streams, so buffered output would be lost without this.
    std::fflush(nullptr);
    // Passes the job's code on unchanged; returning to GoogleTest would reduce it to passed or
    // failed.
    _exit(ChildJob(job, file));
}

TEST(RegistryFile, TwoProcessesWriteTheSameFileAtOnce) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    // The store and the shared key exist before the children start, so these race over writes and
    // not over setting up the file.
    ASSERT_TRUE(RegistryOpenStore(file, true));
    RegCloseKey(Create(HKEY_CURRENT_USER, "Shared"));
    pid_t a = 0, b = 0;
    RunRegistryChild("writerA", file, false, &a);
    RunRegistryChild("writerB", file, false, &b);
    // This process reads meanwhile through its own connection.
    HKEY shared = Create(HKEY_CURRENT_USER, "Shared");
    // Reads must succeed while both writers are busy. The pauses spread them over at least 100 ms
    // of the children's work.
    for (int i = 0; i < 50; ++i) {
        std::vector<RegistryValue> values;
        EXPECT_EQ(RegListValues(shared, values), ERROR_SUCCESS);
        usleep(2000);
    }
    EXPECT_EQ(WaitChild(a), 0);
    EXPECT_EQ(WaitChild(b), 0);
    std::vector<RegistryValue> values;
    EXPECT_EQ(RegListValues(shared, values), ERROR_SUCCESS);
    // Two writers with 150 single writes each, named A0 to A149 and B0 to B149; a lost write would
    // lower the count.
    EXPECT_EQ(values.size(), 300u);
    for (const char* me : {"A", "B"}) {
        HKEY k = nullptr;
        ASSERT_EQ(Open(HKEY_CURRENT_USER, std::string("Shared\\") + me, k), ERROR_SUCCESS);
        EXPECT_EQ(RegListValues(k, values), ERROR_SUCCESS);
        // 150 transactions of five values, from A-0-0 to A-149-4 for the first writer.
        EXPECT_EQ(values.size(), 750u);
        RegCloseKey(k);
    }
    RegCloseKey(shared);
    // The parent gives up its own connection first, so the check looks at the file as all three
    // processes left it.
    RegistryCloseStore();
    EXPECT_EQ(IntegrityCheck(file), "ok");
    RegistryOpenStore("", true);
}

TEST(RegistryFile, AWriterWaitsForAnotherProcessHoldingTheLock) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    RegCloseKey(Create(HKEY_CURRENT_USER, "Held"));
    pid_t child = 0;
    RunRegistryChild("hold", file, false, &child);
    HKEY k = Create(HKEY_CURRENT_USER, "Held");
    // Polls every 10 ms for about 10 seconds at most, so a child that never starts fails the test
    // instead of hanging it.
    for (int i = 0; i < 1000 && !std::filesystem::exists(file + ".locked"); ++i) usleep(10000);
    ASSERT_TRUE(std::filesystem::exists(file + ".locked"));  // the child holds the lock now
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SetSz(k, "parent", "1"), ERROR_SUCCESS);  // waits instead of failing
    // The child keeps the lock for 700 ms after the marker appears. Even if a poll sees the marker
    // late, a write that really waited takes well over 200 ms.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(WaitChild(child), 0);
    // Values are listed in the order they were added, not by name, so "v" coming first shows that
    // the child's commit went before the parent's write.
    EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"v", "parent"}));
    RegCloseKey(k);
    RegistryOpenStore("", true);
}

TEST(RegistryFile, ATransactionThatCannotGetTheLockWritesNothing) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    // Much shorter than the 1500 ms for which the child holds the lock, so the wait must end in
    // failure.
    RegistrySetBusyTimeout(200);
    // Done before the child starts, so the parent holds a valid handle by the time the lock is
    // taken.
    HKEY k = Create(HKEY_CURRENT_USER, "Held");
    pid_t child = 0;
    RunRegistryChild("holdlong", file, false, &child);
    for (int i = 0; i < 1000 && !std::filesystem::exists(file + ".locked"); ++i) usleep(10000);
    ASSERT_TRUE(std::filesystem::exists(file + ".locked"));
    {
        const auto start = std::chrono::steady_clock::now();
        RegistryTransaction txn;  // gives up after the timeout
        EXPECT_EQ(SetSz(k, "a", "1"), ERROR_CANTWRITE);
        EXPECT_EQ(SetSz(k, "b", "1"), ERROR_CANTWRITE);  // at once, without waiting again
        HKEY sub = nullptr;
        EXPECT_EQ(RegCreateKeyExA(k, "sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_CANTWRITE);
        EXPECT_FALSE(txn.Commit());
        // The limit lies below the child's 1500 ms, so the transaction ended by its own timeout
        // and not because the lock came free.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
    }
    EXPECT_EQ(WaitChild(child), 0);
    // Only the child's value is there: none of the refused writes was kept for later.
    EXPECT_EQ(ValueNames(k), std::vector<std::string>{"v"});
    {
        RegistryTransaction txn;  // the lock is free again
        EXPECT_EQ(SetSz(k, "c", "1"), ERROR_SUCCESS);
        EXPECT_TRUE(txn.Commit());
    }
    EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"v", "c"}));
    RegCloseKey(k);
    // The timeout applies to the whole process, so later tests need the longer one back.
    RegistrySetBusyTimeout(5000);
    RegistryOpenStore("", true);
}

TEST(RegistryFile, AnOpenHandleSeesChangesOfAnotherProcess) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    HKEY k = Create(HKEY_CURRENT_USER, "Watched");
    SetSz(k, "mine", "1");
    EXPECT_EQ(ValueNames(k), std::vector<std::string>{"mine"});  // listing now cached
    // Waits for the child to end, so its change is committed before the next listing.
    ASSERT_EQ(RunRegistryChild("add", file), 0);
    // The handle stayed open and its listing was cached, yet the other process's value must show
    // up.
    EXPECT_EQ(ValueNames(k), (std::vector<std::string>{"mine", "fromChild"}));
    ASSERT_EQ(RunRegistryChild("delete", file), 0);
    // The handle outlives its key. A write through it reports the deletion and does not bring the
    // key back.
    EXPECT_EQ(SetSz(k, "v", "1"), ERROR_KEY_DELETED);
    RegCloseKey(k);
    RegistryOpenStore("", true);
}

TEST(RegistryFile, ACrashInTheMiddleOfATransactionLeavesTheOldStore) {
    TempDir tmp("vm-registry");
    const std::string file = tmp.File("registry.sqlite3");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Old");
    SetSz(k, "a", "1");
    SetSz(k, "b", "2");
    RegCloseKey(k);
    // The old state is complete in the file and the parent holds no connection when the child
    // begins.
    RegistryCloseStore();

    ASSERT_EQ(RunRegistryChild("crash", file), 42);  // died with its transaction open

    // The first look at the file since the crash, before the registry code opens it again.
    EXPECT_EQ(IntegrityCheck(file), "ok");
    ASSERT_TRUE(RegistryOpenStore(file, true));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\New"));
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Old", k), ERROR_SUCCESS);
    // The child had deleted this key before it died, so finding both values shows that the
    // deletion was dropped along with the new key.
    EXPECT_EQ(EnumValues(k), (std::vector<Val>{{"a", REG_SZ, Sz("1")}, {"b", REG_SZ, Sz("2")}}));
    RegCloseKey(k);
    RegistryOpenStore("", true);
}

}  // namespace
