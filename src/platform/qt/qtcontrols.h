#pragma once
// The widgets that show the framework's controls. Each widget is the view of its control:
// it reads the control's state when told that an aspect changed, and turns the user's input
// into the control's input calls and notifications, each delivered like a window message.

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>
#include <QWidget>

#include "platform/ui/controls.h"

namespace vmqt {

QRect ToQRect(const CRect& rect);
QColor ToQColor(COLORREF colour);
// The font, at most a quarter smaller, in which text drawn with flags fits into box.
QFont FontToFit(QFont font, const QRect& box, int flags, const QString& text);

// The pointer shape last set through SetCursor.
HCURSOR CurrentCursor();
void SetCurrentCursor(HCURSOR cursor);

// Creates the widget that shows wnd inside parent (and the widgets of its children), and
// attaches it as wnd's view. A control that has a view already is left alone.
QWidget* CreateControl(CWnd& wnd, QWidget* parent);
// Detaches the views of wnd's children, and of theirs.
void DetachChildViews(CWnd& wnd);
// The control a widget shows (the widget itself or its nearest ancestor that shows one).
CWnd* ControlOf(QObject* object);

// What every control's widget does with the aspects they share.
class ControlView : public WindowView {
  public:
    ControlView(CWnd& wnd, QWidget& widget);
    void Changed(CWnd& wnd, Aspect aspect, int index) override;
    CWnd& Control() const { return m_wnd; }
    QWidget& Widget() const { return m_widget; }
    // A layout places the widget from now on; its state's position no longer does.
    virtual void EnterLayout() { m_laidOut = true; }
    bool LaidOut() const { return m_laidOut; }

  protected:
    // Applies one aspect; the default handles the shared ones.
    virtual void Apply(Aspect aspect, int index);
    // Applies everything once the widget exists.
    void ApplyAll();
    // The user moved the focus to this control.
    void FocusedByUser();
    virtual void ApplyGeometry();

    CWnd& m_wnd;
    QWidget& m_widget;
    bool m_laidOut = false;
};

class EditBox : public QLineEdit, public ControlView {
  public:
    EditBox(CEdit& edit, QWidget* parent);

  protected:
    void Apply(Aspect aspect, int index) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void ApplyText();
    void ApplyReadOnly();
    void ApplyCompletions();
    void OfferCompletions();
    CEdit& m_edit;
    bool m_typing = false;
    QCompleter* m_completer = nullptr;
};

// An edit box of several lines (ES_MULTILINE): a note.
class NoteBox : public QPlainTextEdit, public ControlView {
  public:
    NoteBox(CEdit& edit, QWidget* parent);

  protected:
    void Apply(Aspect aspect, int index) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    CEdit& m_edit;
    bool m_typing = false;
};

class PushButton : public QPushButton, public ControlView {
  public:
    PushButton(CButton& button, QWidget* parent);

  protected:
    void Apply(Aspect aspect, int index) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    CButton& m_button;
};

class StaticText : public QLabel, public ControlView {
  public:
    StaticText(CStatic& label, QWidget* parent);
    void EnterLayout() override;
    bool IsIcon() const;
    bool Notifies() const;

  protected:
    void Apply(Aspect aspect, int index) override;
    void ApplyGeometry() override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void ApplyStyle();
    void AskCursor();
    bool Wraps() const;
    int FittedWidth(const QRect& rect) const;
    QFont FittedFont() const;
    CStatic& m_label;
    bool m_pressed = false;
    QPoint m_pressAt;
};

class ComboBox : public QComboBox, public ControlView {
  public:
    ComboBox(CComboBox& combo, QWidget* parent);

  protected:
    void Apply(Aspect aspect, int index) override;
    void ApplyGeometry() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // A box of paths opens its list as a tree (TreePopup).
    void showPopup() override;
    void hidePopup() override;

  private:
    void ApplyItems();
    void ApplySelection();
    CComboBox& m_combo;
    QPointer<QWidget> m_treePopup;
};

class ProgressBar : public QProgressBar, public ControlView {
  public:
    ProgressBar(CProgressCtrl& bar, QWidget* parent);

  protected:
    void Apply(Aspect aspect, int index) override;

  private:
    void ApplyValue();
    CProgressCtrl& m_bar;
};

// A window of no particular kind: shows its children.
class PlainWindow : public QWidget, public ControlView {
  public:
    PlainWindow(CWnd& wnd, QWidget* parent);
};

}  // namespace vmqt
