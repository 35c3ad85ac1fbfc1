// The scripted host's part in a dialog's own work: it waits in poll() on the work's sockets
// and timer and makes the calls they are due while the dialog runs, a queued answer for the
// dialog comes first, and it records the progress bars and list views of its dialogs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headlesshost.h"
#include "platform/ui/controls.h"
#include "platform/ui/listctrl.h"
#include "res/ids.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits for a byte on a pipe, then for a timer of 30 ms, then is done.
class PipeWork : public IoWork {
  public:
    PipeWork() { EXPECT_EQ(::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK), 0); }
    ~PipeWork() override {
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    void Write() const {
        const char byte = 1;
        EXPECT_EQ(::write(m_pipe[1], &byte, 1), 1);
    }
    std::vector<Socket> Sockets() const override {
        if (m_state != 0) return {};
        return {{m_pipe[0], true, false}};
    }
    long TimeoutMs() const override { return m_state == 1 ? 30 : -1; }
    void OnSocketReady(int fd, bool readable, bool writable) override {
        calls.push_back(fd == m_pipe[0] && readable && !writable ? "read" : "wrong socket");
        char byte = 0;
        if (::read(m_pipe[0], &byte, 1) == 1) m_state = 1;
    }
    void OnTimeout() override {
        calls.push_back("timer");
        if (m_state == 1) m_state = 2;
    }
    bool Done() const override { return m_state == 2; }

    std::vector<std::string> calls;

  private:
    int m_pipe[2] = {-1, -1};
    int m_state = 0;
};

// A dialog that watches its work while it runs and ends once the work is done.
class WorkDialog : public CDialog {
  public:
    explicit WorkDialog(IoWork& work) : CDialog(ids::kCheckProgressDialog), m_work(work) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(ids::kCheckProgressBar));
        bar->SetRange32(0, 2);
        TheHost().WatchIo(*this, &m_work, [this, bar] {
            ++steps;
            bar->SetPos(bar->GetPos() + 1);
            if (m_work.Done()) EndDialog(IDOK);
        });
        return TRUE;
    }
    int steps = 0;

  private:
    IoWork& m_work;
};

class WorkWatchTest : public ::testing::Test {
  protected:
    void SetUp() override { SetHost(&host); }
    void TearDown() override { SetHost(nullptr); }
    std::vector<HeadlessEvent> EventsOf(const std::string& kind) {
        std::vector<HeadlessEvent> events;
        for (const HeadlessEvent& e : host.Events()) {
            if (e.kind == kind) events.push_back(e);
        }
        return events;
    }
    HeadlessHost host;
};

TEST_F(WorkWatchTest, TheHostWaitsOnTheSocketThenOnTheTimerUntilTheDialogEnds) {
    PipeWork work;
    WorkDialog dialog(work);
    std::thread writer([&] {
        std::this_thread::sleep_for(50ms);
        work.Write();
    });
    const auto began = Clock::now();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const auto took = Clock::now() - began;
    writer.join();
    EXPECT_EQ(work.calls, (std::vector<std::string>{"read", "timer"}));
    EXPECT_EQ(dialog.steps, 2);
    EXPECT_GE(took, 80ms);
    // The bar's last state is recorded when its dialog ends.
    const std::vector<HeadlessEvent> progress = EventsOf("progress");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].id, ids::kCheckProgressDialog);
    EXPECT_EQ(progress[0].pos, 2);
    EXPECT_EQ(progress[0].max, 2);
}

TEST_F(WorkWatchTest, AQueuedAnswerForTheDialogComesBeforeAnyWait) {
    PipeWork work;  // never written: the work would wait for ever
    WorkDialog dialog(work);
    host.AnswerDialog({ids::kCheckProgressDialog, {}, false});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(work.calls.empty());
    EXPECT_EQ(dialog.steps, 0);
}

TEST_F(WorkWatchTest, ATestPressesButtonsBetweenTheSteps) {
    PipeWork work;
    WorkDialog dialog(work);
    work.Write();
    host.onWorkStep = [](CDialog& running) { running.OnCommand(IDCANCEL, BN_CLICKED); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(work.calls, (std::vector<std::string>{"read"}));
    EXPECT_EQ(dialog.steps, 1);
}

// A dialog with a list view of check boxes.
class ListDialog : public CDialog {
  public:
    ListDialog() : CDialog(ids::kCheckResultsDialog) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        list = static_cast<CListCtrl*>(GetDlgItem(ids::kCheckResultsList));
        list->SetExtendedStyle(LVS_EX_CHECKBOXES);
        list->InsertColumn(0, "Name", LVCFMT_LEFT, 100, 0);
        list->InsertColumn(1, "Address", LVCFMT_LEFT, 100, 1);
        for (int row = 0; row < 3; ++row) {
            list->InsertItem(LVIF_TEXT, row, "row " + std::to_string(row), 0, 0, 0, 0);
            list->SetItemText(row, 1, "http://example.org/" + std::to_string(row));
        }
        list->SetCheck(0, TRUE);
        list->SetCheck(1, TRUE);
        return TRUE;
    }
    void OnOK() override {
        for (int row = 0; row < list->GetItemCount(); ++row)
            ticks += list->GetCheck(row) ? '1' : '0';
        CDialog::OnOK();
    }
    CListCtrl* list = nullptr;
    std::string ticks;
};

TEST_F(WorkWatchTest, AListOfCheckBoxesIsRecordedAsShownAndAnsweredOneCharacterARow) {
    ListDialog dialog;
    host.AnswerDialog({ids::kCheckResultsDialog, {{ids::kCheckResultsList, "0."}}, true});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Row 0 cleared, row 1 left as it was by ".", row 2 past the text kept.
    EXPECT_EQ(dialog.ticks, "010");
    const std::vector<HeadlessEvent> lists = EventsOf("list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].control, ids::kCheckResultsList);
    ASSERT_EQ(lists[0].rows.size(), 3u);
    EXPECT_EQ(lists[0].rows[0].texts, (std::vector<std::string>{"row 0", "http://example.org/0"}));
    EXPECT_EQ(lists[0].rows[0].check, 1);
    EXPECT_EQ(lists[0].rows[2].check, 0);
}

TEST(ListCheckBoxes, AreStateImagesAndTheUserCanTickOnlyWhereTheListHasThem) {
    CListCtrl list;
    list.InsertItem(LVIF_TEXT, 0, "a", 0, 0, 0, 0);
    list.CheckByUser(0, true);
    EXPECT_FALSE(list.GetCheck(0));
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    list.CheckByUser(0, true);
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    // The tick is a state of its own: selecting the row keeps it.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(list.GetCheck(0));
}

TEST(ProgressBar, KeepsItsPositionWithinItsRange) {
    CProgressCtrl bar;
    bar.SetRange32(0, 10);
    EXPECT_EQ(bar.SetPos(4), 0);
    EXPECT_EQ(bar.SetPos(12), 4);
    EXPECT_EQ(bar.GetPos(), 10);
    bar.SetRange32(0, 5);
    EXPECT_EQ(bar.GetPos(), 5);
    bar.SetPos(-3);
    EXPECT_EQ(bar.GetPos(), 0);
}

}  // namespace
