// Find and Find Duplicates through their dialogs at 100,000 bookmarks in 60 groups. A Find
// keystroke is the box's EN_CHANGE: the search, the match list refilled (at most 1,000 rows)
// and the count; through the framework alone, and through the Qt window on the offscreen
// platform with the list's model reset and the dialog painted. Opening Find brings the one
// index up to date with an unchanged collection; Find Duplicates scans and fills its dialog.
// Each case runs five times and reports the aggregates, the median among them, since the
// machine is shared and noisy.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>
#include <vector>

#include "find/duplicates.h"
#include "findui/finddialogs.h"
#include "model/collection.h"
#include "platform/headless/headlesshost.h"
#include "platform/qt/qtframes.h"
#include "platform/qt/qthost.h"
#include "platform/ui/controls.h"
#include "platform/ui/listctrl.h"
#include "res/ids.h"
#include "support/bigcollection.h"

namespace {

// The word typed so far, from broad (every row of the list filled) to narrow.
const char* const kQueries[] = {"c", "ca", "caf", "cafe", "cafe stra", "zzzzqqq", "news 4711"};

void LoadCollection(const CBookmarkArray& bookmarks) {
    g_bookmarks = bookmarks;
    g_groups = RealisticCollection().groups;
}

std::string Label(const CFindDlg& dialog, const char* query) {
    return std::string("\"") + query + "\" " + MatchLine(dialog.Matches().size());
}

void BM_FindKeystroke(benchmark::State& state) {
    HeadlessHost host;
    SetHost(&host);
    LoadCollection(RealisticCollection().bookmarks);
    const char* const query = kQueries[state.range(0)];
    {
        CFindDlg dialog(ProgramFindIndex());
        dialog.CreateFromTemplate();
        dialog.OnInitDialog();
        auto* edit = static_cast<CEdit*>(dialog.GetDlgItem(ids::kFindQuery));
        for (auto _ : state) {
            edit->Type(query);
            benchmark::DoNotOptimize(dialog.Matches().data());
        }
        state.SetLabel(Label(dialog, query));
    }
    SetHost(nullptr);
}
BENCHMARK(BM_FindKeystroke)
    ->DenseRange(0, std::size(kQueries) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Each iteration is one key: the query's last letter typed, or taken back with Backspace
// ("ca" is "c" and "ca" in turn, both filling the list).
void BM_FindKeystrokeQt(benchmark::State& state) {
    QtHost host;
    SetHost(&host);
    LoadCollection(RealisticCollection().bookmarks);
    const std::string query = kQueries[state.range(0)];
    {
        CFindDlg dialog(ProgramFindIndex());
        dialog.CreateFromTemplate();
        auto* frame = new vmqt::DialogFrame(dialog, nullptr);
        dialog.OnInitDialog();
        frame->Show(FALSE);
        auto* edit = frame->findChild<QLineEdit*>(QStringLiteral("findQuery"));
        edit->setFocus();
        const QString all = QString::fromUtf8(query);
        edit->setText(all.left(all.size() - 1));
        QApplication::processEvents();
        const QString last = all.right(1);
        bool typed = false;
        for (auto _ : state) {
            typed = !typed;
            QKeyEvent key(QEvent::KeyPress, typed ? Qt::Key_unknown : Qt::Key_Backspace,
                          Qt::NoModifier, typed ? last : QString());
            QApplication::sendEvent(edit, &key);
            QApplication::processEvents();
        }
        if (!typed) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, last);
            QApplication::sendEvent(edit, &key);
        }
        state.SetLabel(Label(dialog, query.c_str()));
        frame->Detach();
        delete frame;
    }
    SetHost(nullptr);
}
BENCHMARK(BM_FindKeystrokeQt)
    ->Arg(1)
    ->Arg(3)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Opening Find again: the index brought up to date with a collection that did not change.
void BM_OpenFind(benchmark::State& state) {
    HeadlessHost host;
    SetHost(&host);
    LoadCollection(RealisticCollection().bookmarks);
    ProgramFindIndex().Update(g_bookmarks, g_groups);
    for (auto _ : state) {
        CFindDlg dialog(ProgramFindIndex());
        dialog.CreateFromTemplate();
        dialog.OnInitDialog();
        benchmark::DoNotOptimize(dialog.Matches().data());
    }
    SetHost(nullptr);
}
BENCHMARK(BM_OpenFind)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The scan and the dialog filled with every set, through the framework (0) or shown in Qt (1).
void BM_FindDuplicatesDialog(benchmark::State& state) {
    const bool qt = state.range(0) != 0;
    HeadlessHost headless;
    std::unique_ptr<QtHost> qtHost;
    if (qt) qtHost = std::make_unique<QtHost>();
    SetHost(qt ? static_cast<Host*>(qtHost.get()) : &headless);
    LoadCollection(WithDuplicates(RealisticCollection().bookmarks));
    int rows = 0;
    for (auto _ : state) {
        CDuplicatesDlg dialog(vmfind::FindDuplicates(g_bookmarks));
        dialog.CreateFromTemplate();
        vmqt::DialogFrame* frame = qt ? new vmqt::DialogFrame(dialog, nullptr) : nullptr;
        dialog.OnInitDialog();
        if (frame != nullptr) {
            frame->Show(FALSE);
            QApplication::processEvents();
        }
        rows = static_cast<CListCtrl*>(dialog.GetDlgItem(ids::kDuplicateList))->GetItemCount();
        if (frame != nullptr) {
            frame->Detach();
            delete frame;
        }
    }
    state.SetLabel(std::string(qt ? "Qt, " : "") + std::to_string(rows) + " rows");
    SetHost(nullptr);
}
BENCHMARK(BM_FindDuplicatesDialog)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
