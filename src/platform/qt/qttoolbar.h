#pragma once
// The toolbar: image buttons and separators in the slots of a CToolBar, and the controls
// created as its children (the group selector) over their placeholder slots.

#include <QToolButton>
#include <QWidget>
#include <vector>

#include "platform/qt/qtcontrols.h"
#include "platform/ui/toolbar.h"

namespace vmqt {

class ToolbarWidget : public QWidget, public ControlView {
  public:
    ToolbarWidget(CToolBar& bar, QWidget* parent);
    // Top of a child of this height, centred in the bar above its bottom border.
    int ChildTop(int height) const;

  protected:
    void Apply(Aspect aspect, int index) override;
    void ApplyGeometry() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Rebuild();
    void PlaceButtons();
    void PlaceChildren();
    int NeededHeight() const;
    void WatchTips(QWidget* widget);
    // Asks the owner for the tip of a button (id) or of a child control (tool).
    QString TipFor(UINT id, CWnd* tool);

    CToolBar& m_bar;
    // The commands of the buttons the bar has no room for.
    void FillMoreMenu();

    std::vector<QToolButton*> m_buttons;  // one per slot; null for separators
    QToolButton* m_more = nullptr;
    // Slots that end beyond this are not shown.
    int m_shownEnd = 0;
};

}  // namespace vmqt
