#pragma once
// What the headless host recorded, as tests compare it: message boxes, events of one kind, and
// the words of each command line a launch would run.

#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headlesshost.h"

// A message box as the user saw it: its icon and its text.
struct Box {
    std::string style;
    std::string text;
    friend bool operator==(const Box&, const Box&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& box) {
        return out << box.style << ": " << box.text;
    }
};

// The message boxes among the events, in order.
std::vector<Box> BoxesIn(const std::vector<HeadlessEvent>& events);
std::vector<HeadlessEvent> EventsOfKind(const HeadlessHost& host, const std::string& kind);

// Also keeps the words each command line would run as.
class WordsHost : public HeadlessHost {
  public:
    UINT Exec(const std::string& commandLine, const std::vector<std::string>& run,
              int show) override;
    std::vector<std::vector<std::string>> words;
};
