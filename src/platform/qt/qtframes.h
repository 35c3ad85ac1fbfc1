#pragma once
// The top-level windows of running dialogs: the main window (a dialog with a menu) and the
// modal dialogs. Each is the view of its CDialog and holds the widgets of its controls.

#include <QByteArray>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <map>

#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"

namespace vmqt {

// The window with the focus among wnd and its descendants, or null.
CWnd* FocusedWindowIn(CWnd& wnd);

// Adds a menu's items to a Qt menu; every command's action is recorded by id.
void FillMenu(QMenu& target, const CMenu& menu, std::multimap<UINT, QAction*>* actions);

class FrameView : public WindowView {
  public:
    FrameView(CDialog& dialog, QWidget& window, QWidget& client);
    void Changed(CWnd& wnd, Aspect aspect, int index) override;

    CDialog& Dialog() const { return m_dialog; }
    QWidget& Window() const { return m_window; }
    QWidget& Client() const { return m_client; }
    // Shows the window for the first time; initFocus is what OnInitDialog returned.
    virtual void Show(BOOL initFocus) = 0;
    // Takes every view of the dialog, its controls and its menu off them.
    virtual void Detach();

  protected:
    void CreateChildren();
    void PlaceFocus(BOOL initFocus);

    CDialog& m_dialog;
    QWidget& m_window;
    QWidget& m_client;
};

class MainFrame : public QMainWindow, public FrameView, public CMenu::View {
  public:
    explicit MainFrame(CDialog& dialog);

    void Show(BOOL initFocus) override;
    void Detach() override;
    void MarksChanged(CMenu& menu, UINT id) override;
    void Changed(CWnd& wnd, Aspect aspect, int index) override;
    bool IsShown() const { return m_shown; }
    // The client area changed size (or the window was minimised or restored).
    void ClientChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildMenuBar();
    // Whether a drag holds local files or data the window takes.
    bool TakesDrop(const QMimeData& data);
    // Tab goes through the controls as the eye reads them: top to bottom, left to right.
    void OrderTabs();
    // Size, place and column widths, kept between sessions in the user's config folder.
    void RestoreWindowState();
    void SaveWindowState();
    // Makes the window no larger than the screen's free area and puts it inside it (centred).
    void FitToScreen(bool centre);
    class ListViewWidget* MainList() const;
    std::multimap<UINT, QAction*> m_actions;
    bool m_shown = false;
    QLabel* m_counts = nullptr;
    QByteArray m_restoredGeometry;
};

class DialogFrame : public QDialog, public FrameView {
  public:
    DialogFrame(CDialog& dialog, QWidget* parent);
    void Show(BOOL initFocus) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
};

}  // namespace vmqt
