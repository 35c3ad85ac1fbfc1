#pragma once
// The script language: one statement a line, words split by blanks, "#" starts a comment,
// texts in double quotes with the escapes \" \\ \n \r \t \xHH.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scenario {

// A line the tool cannot read; what() says why, without the line number.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Op {
    // Program input: messages to the main window of the open run.
    Start,
    Command,
    SelectGroup,
    SelectRow,
    ClickRow,
    DoubleClickRow,
    ColumnClick,
    Drop,
    DropData,
    ContextMenu,
    Size,
    SysCommand,
    Tooltip,
    Key,
    Close,
    EndSession,
    Wait,
    FolderChanged,
    HandOver,
    // Answers for the next modal thing of their kind.
    AnswerMessage,
    AnswerDialog,
    AnswerFile,
    AnswerMenu,
    // The environment.
    RegSet,
    RegSetDword,
    RegDelete,
    ShellResult,
    FileWrite,
    Clipboard,
    Clock,
    DetailsClock,
    // Output.
    Dump,
    DumpStore,
    DumpFile,
};

enum class Root { CurrentUser, LocalMachine, ClassesRoot };

// answer dialog: what is done in the dialog after its leading fields, in order.
struct AnswerStep {
    enum Kind { Field, Select, Check, Show, DoubleClick, Press };
    Kind kind = Field;
    int id = 0;        // Field: the control id; Press: the button's
    std::string text;  // Field: its text
    int row = -1;      // Select (−1: none), Check, DoubleClick
    bool checked = false;
};

struct Statement {
    Op op = Op::Dump;
    int line = 0;
    // Texts in the order the statement names them (paths, names, data, a group's name).
    std::vector<std::string> texts;
    // Numbers: an id, a row (−1 for none), a column, coordinates, a size, a dword, a result.
    std::int64_t first = 0;
    std::int64_t second = 0;
    // ok (true) or cancel; for key: enter (true) or escape; for shell-result: open (true).
    bool yes = true;
    // answer file: false for cancel.
    bool hasText = true;
    Root root = Root::CurrentUser;
    // answer dialog: control id and text, in order.
    std::vector<std::pair<int, std::string>> fields;
    // answer dialog: select, check and dump, and the fields that come after the first of them.
    std::vector<AnswerStep> steps;
};

// Reads one line. Returns false for a line with nothing but blanks and a comment; throws
// ScriptError for a line that is not a statement.
bool ParseLine(std::string_view line, int number, Statement& statement);

// The script's lines, split at line feeds; a carriage return before a line feed is dropped.
std::vector<std::string> SplitLines(std::string_view script);

// A text as a statement writes it: in double quotes, escaped as needed.
std::string QuoteText(std::string_view bytes);

}  // namespace scenario
