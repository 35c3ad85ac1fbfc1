#pragma once
// Dialogs as the headless host's answers see them: the steps of an answer, and a recorder of
// what each Show step saw (texts of the edit boxes and labels, the rows of the first list).

#include <map>
#include <string>
#include <vector>

#include "platform/headless/headlesshost.h"

DialogStep TypeStep(int control, std::string text);
DialogStep SelectStep(int row);
DialogStep CheckStep(int row, bool checked);
DialogStep DoubleClickStep(int row);
DialogStep ShowStep();
DialogStep PressStep(int button);

struct DialogSeen {
    int id = 0;
    std::map<int, std::string> texts;  // by control id: edit boxes and labels with an id
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> checked;
    int selected = -1;
};

// Keeps what every Show step of the host's answers saw, while it lives.
class DialogRecorder {
  public:
    explicit DialogRecorder(HeadlessHost& host);
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    std::vector<DialogSeen> seen;

  private:
    HeadlessHost& m_host;
};
