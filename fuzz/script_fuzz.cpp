// The scenario tool's script reader on any text: every line either reads as a statement or
// is refused with ScriptError, nothing else. Any bytes quoted the way the tool writes texts
// must read back as the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/script.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> lines = scenario::SplitLines(script);
    int number = 0;
    for (const std::string& line : lines) {
        ++number;
        FUZZ_CHECK(line.find('\n') == std::string::npos);
        scenario::Statement statement;
        try {
            if (scenario::ParseLine(line, number, statement)) {
                FUZZ_CHECK(statement.line == number);
            }
        } catch (const scenario::ScriptError& error) {
            FUZZ_CHECK(error.what()[0] != '\0');
        }
    }

    const std::string quoted = scenario::QuoteText(script);
    FUZZ_CHECK(quoted.find('\n') == std::string::npos);
    scenario::Statement statement;
    FUZZ_CHECK(scenario::ParseLine("dump-file " + quoted + " # a comment", 1, statement));
    FUZZ_CHECK(statement.op == scenario::Op::DumpFile);
    FUZZ_CHECK(statement.texts.size() == 1 && statement.texts[0] == script);
    FUZZ_CHECK(scenario::ParseLine("answer dialog 0x3E9 1001=" + quoted + " ok", 1, statement));
    FUZZ_CHECK(statement.op == scenario::Op::AnswerDialog && statement.first == 1001);
    FUZZ_CHECK(statement.fields.size() == 1 && statement.fields[0].second == script);
    return 0;
}
