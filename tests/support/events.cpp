/*
 * Filters the headless host's recorded events into copies, and keeps the words of each launch
 * before passing it on to the host.
 */
#include "support/events.h"

std::vector<Box> BoxesIn(const std::vector<HeadlessEvent>& events) {
    std::vector<Box> boxes;
    for (const HeadlessEvent& e : events) {
        if (e.kind == "message") boxes.push_back({e.style, e.text});
    }
    return boxes;
}

std::vector<HeadlessEvent> EventsOfKind(const HeadlessHost& host, const std::string& kind) {
    std::vector<HeadlessEvent> found;
    for (const HeadlessEvent& e : host.Events()) {
        if (e.kind == kind) found.push_back(e);
    }
    return found;
}

UINT WordsHost::Exec(const std::string& commandLine, const std::vector<std::string>& run,
                     int show) {
    // Kept before the base call, so whatever that returns, the words are there.
    words.push_back(run);
    return HeadlessHost::Exec(commandLine, run, show);
}
