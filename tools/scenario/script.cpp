/*
 * Turns a line of script text into a Statement in stages. Tokenize splits the line into words,
 * quoted texts and fields, UsageOf picks the usage text for error messages, and ParseTokens with
 * its helpers reads the arguments through a Reader and fills the Statement. A malformed line
 * leaves by a thrown ScriptError at whichever stage notices it. Nothing is kept between lines, so
 * each can be parsed on its own. SplitLines prepares the input, and QuoteText writes bytes in the
 * form that ReadText reads back.
 */
#include "scenario/script.h"

#include <charconv>
#include <limits>
#include <optional>

namespace scenario {

namespace {

// One piece of a line. The kind decides which strings count: a Text leaves word empty, a Word
// leaves text empty, and a Field such as 7="abc" has word 7 without the "=" and text abc.
struct Token {
    enum Kind { Word, Text, Field };
    Kind kind = Word;
    std::string word;  // Word: the word; Field: the control id before "="
    std::string text;  // Text and Field: the text's bytes
};

// A carriage return counts as blank, so one left at the end of a line does not become part of the
// last word.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Gives 0 to 15, or -1 for any other character; callers must test for the negative value before
// they calculate with it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the text that starts at the opening quote line[i]; i ends after the closing quote.
std::string ReadText(std::string_view line, std::size_t& i) {
    std::string text;
    // Steps over the opening quote, which the caller has already seen at line[i].
    ++i;
    for (;;) {
        if (i >= line.size()) throw ScriptError("a text without its closing quote");
        const char c = line[i++];
        if (c == '"') return text;
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash may be the last character of the line; without this second check the next
        // read would go past the end.
        if (i >= line.size()) throw ScriptError("a text without its closing quote");
        const char e = line[i++];
        switch (e) {
            case '"':
                text += '"';
                break;
            case '\\':
                text += '\\';
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            case 'x': {
                // Each position is checked against the line's end before it is read, so a cut-off
                // \x4 gives -1 for the low digit and ends in the error below. Exactly two digits
                // are taken: \x414 is the byte 0x41 followed by the character 4.
                const int high = i < line.size() ? HexDigit(line[i]) : -1;
                const int low = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
                if (high < 0 || low < 0) throw ScriptError("\\x needs two hexadecimal digits");
                // The result lies between 0 and 255, so every byte can be written, a zero byte
                // included; std::string keeps it as content.
                text += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                throw ScriptError("unknown escape \\" + std::string(1, e) + " in a text");
        }
    }
}

// Splits at blanks and stops at a "#" outside quotes, even one directly after a word: close#now is
// the single word close. The line answer dialog 5 7="a b" ok gives the words answer, dialog and 5,
// a Field with word 7 and text a b, and the word ok.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') break;
        Token token;
        if (line[i] == '"') {
            token.kind = Token::Text;
            token.text = ReadText(line, i);
        } else {
            // The character here is no blank, "#" or quote, so the word gets at least one
            // character and the outer loop moves on. The scan also stops at a quote, which is how
            // a field is noticed.
            const std::size_t start = i;
            while (i < line.size() && !IsBlank(line[i]) && line[i] != '#' && line[i] != '"') ++i;
            token.word = std::string(line.substr(start, i - start));
            if (i < line.size() && line[i] == '"') {
                // A field needs at least one character before its "=", so both ="x" and ab"x" are
                // refused.
                if (token.word.size() < 2 || token.word.back() != '=') {
                    throw ScriptError("a quote inside the word " + QuoteText(token.word));
                }
                token.word.pop_back();
                token.kind = Token::Field;
                token.text = ReadText(line, i);
            }
        }
        // A plain word can only end at a blank, a "#" or the line's end here, so just the quoted
        // kinds need the test. It refuses "a""b" and "a"b but lets a comment follow the quote
        // directly.
        if (token.kind != Token::Word && i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
            throw ScriptError("something stands right after a closing quote");
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Decimal digits with an optional minus sign, within [low, high].
std::optional<std::int64_t> ParseDecimal(const std::string& word, std::int64_t low,
                                         std::int64_t high) {
    if (word.empty()) return std::nullopt;
    // A minus sign is skipped for the digit check only; from_chars reads the whole word and
    // applies the sign itself. A lone "-" has no digit and is refused.
    const std::size_t firstDigit = word[0] == '-' ? 1 : 0;
    if (firstDigit >= word.size()) return std::nullopt;
    for (std::size_t i = firstDigit; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // A number too large for 64 bits comes back as an error from from_chars, so it is refused like
    // one outside [low, high] and never wraps round.
    if (error != std::errc() || end != last || value < low || value > high) return std::nullopt;
    return value;
}

// An id: decimal, or hexadecimal after "0x" as resource and command ids are often written.
std::optional<std::int64_t> ParseId(const std::string& word, std::int64_t high) {
    // A bare 0x is too short for the hexadecimal form and goes to ParseDecimal, which refuses it
    // because of the x.
    if (word.size() < 3 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) {
        return ParseDecimal(word, 0, high);
    }
    std::int64_t value = 0;
    for (std::size_t i = 2; i < word.size(); ++i) {
        const int digit = HexDigit(word[i]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
        // Testing after each digit keeps the value from overflowing however long the word is,
        // since high is at most kUintMax here. 0x1F goes 1, then 1 * 16 + 15 = 31; 0x100000000
        // reaches 4294967296 at its ninth digit and is refused.
        if (value > high) return std::nullopt;
    }
    return value;
}

// Access to a statement's tokens by position, with the statement's name at 0. The accessors throw
// with the usage text when a token is absent or of the wrong kind, so the parsers need no bounds
// checks of their own; IsWord is the exception and simply answers false.
class Reader {
  public:
    Reader(std::vector<Token> tokens, std::string usage)
        : m_tokens(std::move(tokens)), m_usage(std::move(usage)) {}

    std::size_t Count() const { return m_tokens.size(); }
    const std::string& Usage() const { return m_usage; }
    // Exactly count words, the statement's own included.
    void Expect(std::size_t count) const {
        if (m_tokens.size() != count) Wrong();
    }
    void AtLeast(std::size_t count) const {
        if (m_tokens.size() < count) Wrong();
    }
    // Being noreturn, it lets Choice end without a return value and lets At go on to index the
    // vector after its check.
    [[noreturn]] void Wrong() const { throw ScriptError("wrong arguments; use: " + m_usage); }

    const Token& At(std::size_t i) const {
        if (i >= m_tokens.size()) Wrong();
        return m_tokens[i];
    }
    // Only an unquoted word matches. That keeps answer file "cancel", a path, apart from answer
    // file cancel.
    bool IsWord(std::size_t i, std::string_view word) const {
        return i < m_tokens.size() && m_tokens[i].kind == Token::Word && m_tokens[i].word == word;
    }
    const std::string& Word(std::size_t i) const {
        const Token& t = At(i);
        if (t.kind != Token::Word) Wrong();
        return t.word;
    }
    const std::string& Text(std::size_t i) const {
        const Token& t = At(i);
        if (t.kind != Token::Text) {
            throw ScriptError("a text in double quotes is needed; use: " + m_usage);
        }
        return t.text;
    }
    // Takes decimal only, while Id also takes the 0x form. A quoted number is already refused by
    // Word, before any parsing.
    std::int64_t Number(std::size_t i, std::int64_t low, std::int64_t high) const {
        const std::string& word = Word(i);
        const auto value = ParseDecimal(word, low, high);
        if (!value) throw ScriptError("bad number " + QuoteText(word) + "; use: " + m_usage);
        return *value;
    }
    std::int64_t Id(std::size_t i, std::int64_t high) const {
        const std::string& word = Word(i);
        const auto value = ParseId(word, high);
        if (!value) throw ScriptError("bad number " + QuoteText(word) + "; use: " + m_usage);
        return *value;
    }
    // One of two words: true for the first.
    bool Choice(std::size_t i, std::string_view yes, std::string_view no) const {
        if (IsWord(i, yes)) return true;
        if (IsWord(i, no)) return false;
        Wrong();
    }

  private:
    std::vector<Token> m_tokens;
    std::string m_usage;
};

// The 32-bit limits are held as 64-bit values, so signed and unsigned ranges can be compared with
// a parsed number without conversion.
constexpr std::int64_t kUintMax = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

Root ParseRoot(const Reader& r, std::size_t i) {
    const std::string& word = r.Word(i);
    if (word == "HKCU") return Root::CurrentUser;
    if (word == "HKLM") return Root::LocalMachine;
    if (word == "HKCR") return Root::ClassesRoot;
    throw ScriptError("unknown root " + QuoteText(word) + "; use HKCU, HKLM or HKCR");
}

// The statement's usage, by its first word (two words for the grouped ones).
std::string UsageOf(const std::vector<Token>& tokens) {
    // A statement needs an entry here as well as its branch in ParseTokens; without the entry its
    // "wrong arguments" message would end in an empty usage.
    static const std::pair<const char*, const char*> kUsages[] = {
        {"start", "start [\"FILE\" ...]"},
        {"command", "command ID"},
        {"select-group", "select-group \"TEXT\""},
        {"select-row", "select-row N|none"},
        {"click-row", "click-row N|none"},
        {"double-click-row", "double-click-row N"},
        {"column-click", "column-click N"},
        {"drop", "drop \"PATH\" ..."},
        {"drop-data", "drop-data \"MIME\" \"BYTES\" [\"MIME\" \"BYTES\" ...]"},
        {"context-menu", "context-menu X Y"},
        {"size", "size W H"},
        {"syscommand", "syscommand ID"},
        {"tooltip", "tooltip ID"},
        {"key", "key enter|escape"},
        {"close", "close"},
        {"end-session", "end-session"},
        {"wait", "wait MS"},
        {"folder-changed", "folder-changed"},
        {"hand-over", "hand-over \"REQUEST\""},
        {"clock", "clock SECONDS|real"},
        {"details-clock", "details-clock SECONDS|off"},
        {"answer message", "answer message ok|cancel"},
        {"answer dialog", "answer dialog ID [CTRL=\"TEXT\" ...] ok|cancel"},
        {"answer file", "answer file \"PATH\"|cancel"},
        {"answer menu", "answer menu ID|cancel"},
        {"reg set", "reg set ROOT \"PATH\" \"NAME\" \"DATA\""},
        {"reg set-dword", "reg set-dword ROOT \"PATH\" \"NAME\" N"},
        {"reg delete", "reg delete ROOT \"PATH\""},
        {"shell-result", "shell-result open|exec N"},
        {"file write", "file write \"PATH\" \"BYTES\""},
        {"clipboard", "clipboard \"MIME\" \"BYTES\"|clear"},
        {"dump", "dump"},
        {"dump-store", "dump-store"},
        {"dump-file", "dump-file \"PATH\""},
    };
    // ParseLine has made sure that there is a first token and that it is a Word.
    const std::string& first = tokens[0].word;
    std::string both = first;
    if (tokens.size() > 1 && tokens[1].kind == Token::Word) both += " " + tokens[1].word;
    // The two-word names are tried first. For command 5 the pair "command 5" matches nothing here,
    // and the next loop finds command alone.
    for (const auto& [name, usage] : kUsages) {
        if (both == name) return usage;
    }
    for (const auto& [name, usage] : kUsages) {
        if (first == name) return usage;
    }
    // Reached when the second word of a group is absent or unknown, so the message lists the
    // choices.
    if (first == "answer") return "answer message|dialog|file|menu ...";
    if (first == "reg") return "reg set|set-dword|delete ...";
    if (first == "file") return "file write \"PATH\" \"BYTES\"";
    // Empty for an unknown name; ParseTokens then throws its own message, which does not use the
    // usage.
    return {};
}

// answer message|file|menu|dialog ...: the next answer of that kind.
void ParseAnswer(const Reader& r, Statement& s) {
    r.AtLeast(3);
    const std::string& kind = r.Word(1);
    if (kind == "message") {
        r.Expect(3);
        s.op = Op::AnswerMessage;
        s.yes = r.Choice(2, "ok", "cancel");
    } else if (kind == "file") {
        r.Expect(3);
        s.op = Op::AnswerFile;
        // With cancel, texts stays empty, so hasText has to be looked at before texts[0].
        s.hasText = !r.IsWord(2, "cancel");
        if (s.hasText) s.texts.push_back(r.Text(2));
    } else if (kind == "menu") {
        r.Expect(3);
        s.op = Op::AnswerMenu;
        // Cancel is stored as 0, the same value that a written id of 0 gives.
        s.first = r.IsWord(2, "cancel") ? 0 : r.Id(2, kUintMax);
    } else if (kind == "dialog") {
        r.AtLeast(4);
        s.op = Op::AnswerDialog;
        s.first = r.Id(2, kUintMax);
        // The last token is kept for ok or cancel. In answer dialog 100 7="x" select 2 press 1 ok
        // it is token 8; the loop covers 3 to 7 and gives one field (7, x), then a Select step
        // with row 2 and a Press step with id 1.
        const std::size_t last = r.Count() - 1;
        for (std::size_t i = 3; i < last; ++i) {
            const Token& field = r.At(i);
            AnswerStep step;
            if (field.kind == Token::Field) {
                const auto id = ParseId(field.word, kIntMax);
                if (!id) throw ScriptError("bad control id " + QuoteText(field.word));
                // Fields go to s.fields only until the first step; later ones become steps, so
                // their order relative to the other steps is kept. With 3="a" select 1 3="b", a is
                // a leading field and b is the step after the Select.
                if (s.steps.empty()) {
                    s.fields.emplace_back(static_cast<int>(*id), field.text);
                    continue;
                }
                step.id = static_cast<int>(*id);
                step.text = field.text;
            } else if (r.IsWord(i, "select") && i + 1 < last) {
                step.kind = AnswerStep::Select;
                // Moves onto the argument; the loop's own increment then passes it.
                ++i;
                step.row = r.IsWord(i, "none") ? -1 : static_cast<int>(r.Number(i, 0, kIntMax));
            } else if (r.IsWord(i, "check") && i + 2 < last) {
                step.kind = AnswerStep::Check;
                step.row = static_cast<int>(r.Number(i + 1, 0, kIntMax));
                step.checked = r.Choice(i + 2, "1", "0");
                // Skips the row and the 1 or 0, which were read relative to the step's own
                // position.
                i += 2;
            } else if (r.IsWord(i, "double-click") && i + 1 < last) {
                step.kind = AnswerStep::DoubleClick;
                step.row = static_cast<int>(r.Number(++i, 0, kIntMax));
            } else if (r.IsWord(i, "press") && i + 1 < last) {
                step.kind = AnswerStep::Press;
                step.id = static_cast<int>(r.Id(++i, kIntMax));
            } else if (r.IsWord(i, "dump")) {
                step.kind = AnswerStep::Show;
            } else {
                r.Wrong();
            }
            s.steps.push_back(std::move(step));
        }
        s.yes = r.Choice(r.Count() - 1, "ok", "cancel");
    } else {
        r.Wrong();
    }
}

// reg set|set-dword|delete ROOT ...: a change of the store before or between runs.
void ParseRegistry(const Reader& r, Statement& s) {
    // Only enough to read the second word; each kind then asks for its exact count.
    r.AtLeast(2);
    const std::string& kind = r.Word(1);
    if (kind == "set") {
        r.Expect(6);
        s.op = Op::RegSet;
        s.root = ParseRoot(r, 2);
        s.texts = {r.Text(3), r.Text(4), r.Text(5)};
    } else if (kind == "set-dword") {
        r.Expect(6);
        s.op = Op::RegSetDword;
        s.root = ParseRoot(r, 2);
        s.texts = {r.Text(3), r.Text(4)};
        // The range covers a dword written signed or unsigned, so both -1 and 4294967295 are
        // accepted. The number is stored as written, without folding the two forms into one.
        s.first = r.Number(5, kIntMin, kUintMax);
    } else if (kind == "delete") {
        r.Expect(4);
        s.op = Op::RegDelete;
        s.root = ParseRoot(r, 2);
        s.texts = {r.Text(3)};
    } else {
        r.Wrong();
    }
    // A value of a root itself would never show: dump-store lists the keys below it.
    if (s.op != Op::RegDelete && s.texts[0].empty()) {
        // Only the key's path is tested here; an empty value name in texts[1] passes.
        throw ScriptError("a value needs a key below the root; use: " + r.Usage());
    }
}

// drop, drop-data, context-menu, size, key: what the user does to the window from outside;
// false for any other statement.
bool ParseInput(const Reader& r, Statement& s) {
    // For an unknown name s is left untouched, so ParseTokens can go on trying. Wrong arguments to
    // a known name throw and do not return false.
    const std::string& name = r.Word(0);
    if (name == "drop") {
        r.AtLeast(2);
        s.op = Op::Drop;
        for (std::size_t i = 1; i < r.Count(); ++i) s.texts.push_back(r.Text(i));
        return true;
    }
    if (name == "drop-data") {
        r.AtLeast(3);
        // The count includes the statement's name, so complete pairs give an odd number: one pair
        // makes 3. An even count means a type without its bytes.
        if (r.Count() % 2 == 0) r.Wrong();
        s.op = Op::DropData;
        // Types and bytes alternate in texts: types at even indexes, the bytes of each at the
        // index after it.
        for (std::size_t i = 1; i < r.Count(); ++i) s.texts.push_back(r.Text(i));
        return true;
    }
    if (name == "context-menu" || name == "size") {
        r.Expect(3);
        // A size cannot be negative but a menu position can: context-menu -1 -1 is accepted and
        // size -1 5 is refused.
        const bool size = name == "size";
        s.op = size ? Op::Size : Op::ContextMenu;
        s.first = r.Number(1, size ? 0 : kIntMin, kIntMax);
        s.second = r.Number(2, size ? 0 : kIntMin, kIntMax);
        return true;
    }
    if (name == "key") {
        r.Expect(2);
        s.op = Op::Key;
        s.yes = r.Choice(1, "enter", "escape");
        return true;
    }
    return false;
}

// Picks the branch by the exact, case-sensitive name. Branches set only the members they use and
// rely on the defaults that ParseLine put into s.
void ParseTokens(const Reader& r, Statement& s) {
    const std::string& name = r.Word(0);
    auto simple = [&](Op op) {
        r.Expect(1);
        s.op = op;
    };
    auto oneId = [&](Op op) {
        r.Expect(2);
        s.op = op;
        s.first = r.Id(1, kUintMax);
    };
    // Reads a zero-based row or column, with -1 for none. Where none is not allowed, the word goes
    // to Number and is refused as a bad number.
    auto row = [&](Op op, bool noneAllowed) {
        r.Expect(2);
        s.op = op;
        s.first = noneAllowed && r.IsWord(1, "none") ? -1 : r.Number(1, 0, kIntMax);
    };

    if (name == "start") {
        // The files the desktop starts the program with (`vellumark %U`).
        s.op = Op::Start;
        // A bare start is valid and leaves texts empty.
        for (std::size_t i = 1; i < r.Count(); ++i) s.texts.push_back(r.Text(i));
        return;
    }
    if (name == "command") return oneId(Op::Command);
    if (name == "syscommand") return oneId(Op::SysCommand);
    if (name == "tooltip") return oneId(Op::Tooltip);
    if (name == "close") return simple(Op::Close);
    if (name == "end-session") return simple(Op::EndSession);
    if (name == "folder-changed") return simple(Op::FolderChanged);
    if (name == "wait") {
        r.Expect(2);
        s.op = Op::Wait;
        s.first = r.Number(1, 0, kIntMax);
        return;
    }
    // Here and in details-clock the word form is stored as 0, and written numbers begin at 1, so a
    // written time cannot be confused with real or off.
    if (name == "clock") {
        r.Expect(2);
        s.op = Op::Clock;
        // Seconds since 1970, up to the year 2100.
        s.first = r.IsWord(1, "real") ? 0 : r.Number(1, 1, 4'102'444'800);
        return;
    }
    if (name == "details-clock") {
        r.Expect(2);
        s.op = Op::DetailsClock;
        s.first = r.IsWord(1, "off") ? 0 : r.Number(1, 1, 4'102'444'800);
        return;
    }
    if (name == "dump") return simple(Op::Dump);
    if (name == "dump-store") return simple(Op::DumpStore);
    if (name == "select-row") return row(Op::SelectRow, true);
    if (name == "click-row") return row(Op::ClickRow, true);
    if (name == "double-click-row") return row(Op::DoubleClickRow, false);
    if (name == "column-click") return row(Op::ColumnClick, false);
    if (name == "hand-over") {
        r.Expect(2);
        s.op = Op::HandOver;
        s.texts.push_back(r.Text(1));
        return;
    }
    if (name == "select-group" || name == "dump-file") {
        r.Expect(2);
        s.op = name == "dump-file" ? Op::DumpFile : Op::SelectGroup;
        s.texts.push_back(r.Text(1));
        return;
    }
    if (ParseInput(r, s)) return;
    if (name == "answer") return ParseAnswer(r, s);
    if (name == "reg") return ParseRegistry(r, s);
    if (name == "shell-result") {
        r.Expect(3);
        s.op = Op::ShellResult;
        // The yes member tells the two calls apart here: true for open, false for exec.
        s.yes = r.Choice(1, "open", "exec");
        s.first = r.Number(2, 0, kUintMax);
        return;
    }
    if (name == "clipboard") {
        s.op = Op::Clipboard;
        // Looked at before the count, because this form has two words and the other three. A clear
        // leaves texts empty and hasText false; a bare clipboard fails the Expect(3) below.
        if (r.IsWord(1, "clear")) {
            r.Expect(2);
            s.hasText = false;
            return;
        }
        r.Expect(3);
        s.texts = {r.Text(1), r.Text(2)};
        return;
    }
    if (name == "file") {
        r.Expect(4);
        if (!r.IsWord(1, "write")) r.Wrong();
        s.op = Op::FileWrite;
        s.texts = {r.Text(2), r.Text(3)};
        return;
    }
    // Every branch above has returned or thrown, so the name matched none of them.
    throw ScriptError("unknown statement " + QuoteText(name));
}

}  // namespace

// When the result is false, statement keeps its old content. After an exception from ParseTokens
// it may be partly filled and should not be used.
bool ParseLine(std::string_view line, int number, Statement& statement) {
    std::vector<Token> tokens = Tokenize(line);
    if (tokens.empty()) return false;
    if (tokens[0].kind != Token::Word) throw ScriptError("a statement begins with its name");
    // Must come before the Reader is built, since the tokens are moved into it.
    std::string usage = UsageOf(tokens);
    Reader reader(std::move(tokens), std::move(usage));
    // A caller may pass the same object for line after line. Without the reset, texts, fields and
    // steps would pile up, because the parsers append to them.
    statement = Statement{};
    statement.line = number;
    ParseTokens(reader, statement);
    return true;
}

// Empty lines are kept, so an index plus one is the line's number in the script. The input
// "a\r\n\nb\n" gives a, an empty line and b; the final line feed adds no further line, and an
// empty script gives none.
std::vector<std::string> SplitLines(std::string_view script) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        // The last line may lack a line feed; it then runs to the end of the script, and start
        // moves past the size, which ends the loop.
        if (end == std::string_view::npos) end = script.size();
        std::string_view line = script.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// The result is printable ASCII only, so it can stand in a message or a script line whatever the
// bytes are. Text in UTF-8 is escaped byte by byte.
std::string QuoteText(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : bytes) {
        // A plain char may be signed. Without the conversion a byte such as 0xE9 could be
        // negative, pass as below 0x20 and index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte >= 0x7F) {
                    // Always two digits, as ReadText expects: 0xE9 gives kHex[14] and kHex[9],
                    // written \xE9. A digit that follows in the text is therefore not read as part
                    // of the escape.
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0x0F];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace scenario
