#pragma once
// The registry the program keeps its collection and settings in: keys holding sub-keys and
// values, with the Win32 result codes. HKEY_CURRENT_USER is an SQLite database file; the
// classes roots are a read-only view of the desktop's associations unless the store is told
// to keep them as plain keys (the scenario tool does).
//
// Key and value names compare ignoring ASCII case and keep the case they were created with.
// Sub-keys are listed in name order ignoring case, values in the order they were first created.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ground/types.h"
#include "platform/system/associations.h"

struct RegistryKeyHandle;
using HKEY = RegistryKeyHandle*;

HKEY RegistryRoot(int which);
#define HKEY_CLASSES_ROOT (RegistryRoot(0))
#define HKEY_CURRENT_USER (RegistryRoot(1))
#define HKEY_LOCAL_MACHINE (RegistryRoot(2))

// Result codes.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_ALREADY_EXISTS = 183;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_KEY_DELETED = 1018;
inline constexpr LONG ERROR_CANTREAD = 1012;
inline constexpr LONG ERROR_CANTWRITE = 1013;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Access masks: accepted for the calls' sake; the store does not enforce them.
using REGSAM = DWORD;
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
// Dispositions reported by RegCreateKeyExA.
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// --- Where the store lives --------------------------------------------------------------

// Opens (creating it with mode 0600 when missing) the database file behind the registry.
// With plainClassesRoots the classes roots and HKEY_LOCAL_MACHINE are ordinary keys in the
// same file; otherwise HKEY_CLASSES_ROOT and HKEY_LOCAL_MACHINE\Software\CLASSES read the
// desktop's associations. An empty path keeps everything in memory. Closes any store that
// was open before. Returns false when the file cannot be opened.
bool RegistryOpenStore(const std::string& path, bool plainClassesRoots);
void RegistryCloseStore();
// The same, but PRAGMA quick_check (a quarter of a large store's start) is left for later: a
// worker checks the file beside the window (RegistryFileCheck) and the window tells the result
// (RegistryStoreCheckPassed, or RegistryCheckStoreNow when the worker could not tell). Until
// then the first write runs the check itself, and once the store is found damaged every write
// fails with SQLITE_CORRUPT: no write reaches a store before its check has passed.
bool RegistryOpenStoreCheckingLater(const std::string& path, bool plainClassesRoots);
bool RegistryStoreCheckPending();
void RegistryStoreCheckPassed();
// Runs the check still pending on the open store now; false when the store is damaged.
bool RegistryCheckStoreNow();
bool RegistryStoreFoundDamaged();
// Whether the open store keeps the classes roots as plain keys (RegistryOpenStore's flag).
bool RegistryStorePlainClassesRoots();
// The file of the open store; empty for a store in memory or none.
std::string RegistryStorePath();
// Why a store could not be opened.
enum class StoreProblem {
    None,
    NoPermission,
    ReadOnly,
    DiskFull,
    Locked,       // another program held it beyond the busy timeout
    NotAStore,    // a file that is not one of our stores; never written
    NewerFormat,  // written by a newer version of the program; never written
    Damaged,      // PRAGMA quick_check found damage; never written
    // A journal (-wal) beside it that is not its own: with it the file reads as another
    // database or as damaged, without it the file is sound. Neither is written.
    StrangeJournal,
    Other,
};
StoreProblem RegistryOpenProblem();
// Opens an existing store for reading only, because of `cause` (it is read-only, or another
// program keeps it locked): every write then fails and RegistryLastFailure is SQLITE_READONLY.
// False, with RegistryOpenProblem, when it cannot be read either.
bool RegistryOpenStoreForReading(const std::string& path, bool plainClassesRoots,
                                 StoreProblem cause);
// Whether the open store was opened for reading only, and why.
bool RegistryStoreReadOnly();
StoreProblem RegistryReadOnlyCause();
// The problem in plain words ("The disk is full.").
std::string RegistryProblemText(StoreProblem problem);

// $XDG_DATA_HOME/vellumark/registry.sqlite3, default ~/.local/share/vellumark/registry.sqlite3.
std::string RegistryDefaultPath();
// How long a call waits while another connection holds the file's write lock (default
// 5000 ms); for the open store and those opened later.
void RegistrySetBusyTimeout(int milliseconds);

// The classes roots answer from this view (the launch code supplies the desktop's).
void RegistrySetAssociationView(std::shared_ptr<AssociationView> view);

// Runs everything between Begin and Commit as one transaction of the database: either all
// of it reaches the file or none. Rollback (or destroying an uncommitted guard) discards it.
// Guards nest: an inner guard joins the outer transaction as a savepoint (its Rollback
// discards only what was done since it began); only the outermost Commit reaches the file.
// The outermost guard takes the database's write lock at once (waiting up to the busy
// timeout, 5 s, for another running copy of the program). When it cannot, every write
// until the guard ends fails with ERROR_CANTWRITE and Commit returns false: none of it.
class RegistryTransaction {
  public:
    RegistryTransaction();
    ~RegistryTransaction();
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;
    bool Commit();
    void Rollback();

  private:
    bool m_active = false;
    std::uint64_t m_store = 0;  // the store the transaction was begun on
};

// --- What happened to the store -----------------------------------------------------------

// Whether another connection (another running copy) committed a change since the store was
// opened or this was last asked.
bool RegistryChangedElsewhere();
// The SQLite result of the last failed store step since RegistryClearFailure (0: none), and
// its cause in plain words ("The disk is full.").
int RegistryLastFailure();
void RegistryClearFailure();
std::string RegistryFailureText(int failure);
// For tests: after `writes` more data writes, every data write fails with sqliteResult (as a
// full disk would) until called again with writes = -1.
void RegistryFailWritesAfter(int writes, int sqliteResult);
// For tests: while limited, the store cannot grow past its present size, so that a write fails
// as on a full disk, halfway through a statement.
void RegistryLimitGrowth(bool limited);

// --- The Win32 calls ----------------------------------------------------------------------

LONG RegCreateKeyExA(HKEY root, std::string_view subKey, DWORD reserved, const char* keyClass,
                     DWORD options, REGSAM sam, void* security, HKEY* result, DWORD* disposition);
LONG RegOpenKeyExA(HKEY root, std::string_view subKey, DWORD options, REGSAM sam, HKEY* result);
LONG RegCloseKey(HKEY key);

// data/size: the bytes to store (a REG_SZ includes its terminating zero in size).
LONG RegSetValueExA(HKEY key, std::string_view valueName, DWORD reserved, DWORD type,
                    const void* data, DWORD size);
LONG RegDeleteValueA(HKEY key, std::string_view valueName);
// Refused with ERROR_ACCESS_DENIED while the key has sub-keys.
LONG RegDeleteKeyA(HKEY key, std::string_view subKey);
// Deletes the sub-key (or, with an empty path, everything below key) with all it holds.
LONG RegDeleteTreeA(HKEY key, std::string_view subKey);
// Gives the direct sub-key subKey the name newName, keeping everything it holds; a new spelling
// of the same name is a rename too. ERROR_ALREADY_EXISTS when another sub-key has that name
// (ignoring case), ERROR_FILE_NOT_FOUND when subKey is not there, ERROR_INVALID_PARAMETER for
// a name that is empty or holds a backslash.
LONG RegRenameKey(HKEY key, std::string_view subKey, std::string_view newName);

// Sub-key number index; nameLength in: buffer size in characters including the terminator,
// out: the name's length without it. ERROR_MORE_DATA when the buffer is too small; then
// nameLength is the name's length without the terminator (the buffer needs one more).
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved,
                   char* keyClass, DWORD* classLength, void* lastWrite);
// Value number index. nameLength as above; dataSize in: buffer bytes, out: bytes of the data
// (with the terminator for REG_SZ). ERROR_MORE_DATA when either buffer is too small; then
// the lengths tell what is needed (nameLength without the terminator, dataSize in bytes).
// name and data may be null to ask only for the lengths.
LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved,
                   DWORD* type, unsigned char* data, DWORD* dataSize);
LONG RegQueryInfoKeyA(HKEY key, DWORD* subKeys, DWORD* values);
// The default value of subKey (empty: key itself) as text; size in/out like RegEnumValueA.
LONG RegQueryValueA(HKEY key, const char* subKey, char* data, LONG* size);
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type,
                      unsigned char* data, DWORD* size);

// --- Whole-value helpers for callers that read texts of any length -----------------------

struct RegistryValue {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;  // raw bytes; a REG_SZ keeps its terminating zero
};
// Every value of the key in listing order. Returns the first failure's code or ERROR_SUCCESS.
LONG RegListValues(HKEY key, std::vector<RegistryValue>& out);
// Every sub-key name in listing order.
LONG RegListSubKeys(HKEY key, std::vector<std::string>& out);

// One value handed over by RegVisitSubKeyValues; the views last until the visit returns.
struct SubKeyValue {
    std::size_t subKey = 0;  // its key's place in the listing of sub-keys
    std::string_view name;
    DWORD type = REG_NONE;
    std::string_view data;  // raw bytes; a REG_SZ keeps its terminating zero
};
// Every value of every direct sub-key of key in one pass over the store, for a caller that reads
// a whole tree. Before the first visit, subKeys holds the sub-key names in listing order and
// valueCounts how many values each has. Each sub-key's values come in their listing order; the
// values of different sub-keys may come interleaved. On a failure the visits made so far stand.
LONG RegVisitSubKeyValues(HKEY key, std::vector<std::string>& subKeys,
                          std::vector<std::size_t>& valueCounts,
                          const std::function<void(const SubKeyValue&)>& visit);

// --- Replacing what a key holds -----------------------------------------------------------

// One REG_SZ value: its name and its text (stored with a terminating zero).
struct RegistryText {
    std::string_view name;
    std::string_view text;
};
// Leaves the key holding exactly these values, as deleting all its values and then setting
// these one by one would (a name repeated ignoring case keeps its first place and spelling and
// its last text), but writes only what differs: values already in that order stay where they
// are, a changed text is updated in place, the rest is deleted or appended. Sub-keys are not
// touched. One level of transaction: all of it or none.
LONG RegReplaceStringValues(HKEY key, const std::vector<RegistryText>& values);
// A sub-key and its values: values[first, first + count) of the list handed over with it.
struct RegistrySubKey {
    std::string_view name;
    std::size_t first = 0;
    std::size_t count = 0;
};
// Leaves key with exactly these sub-keys, spelled so, each holding exactly its values and no
// keys of its own, as deleting every sub-key and then creating these and setting their values
// one by one would (a name repeated ignoring case is one key, spelled as first given, that
// takes each list in turn); but writes only what differs, key by key as above. The key's own
// values are not touched. A name that is empty or holds a backslash is refused
// (ERROR_INVALID_PARAMETER). One level of transaction: all of it or none.
LONG RegReplaceSubKeys(HKEY key, const std::vector<RegistrySubKey>& subKeys,
                       const std::vector<RegistryText>& values);
