/*
 * Builds a Qt widget for each control of the window model and keeps the two in step. CreateControl
 * picks the widget by the control's type and works down through its children. A change in the
 * state reaches the widget through ControlView::Changed and the virtual Apply, while the user's
 * actions go back into the state through Deliver. As either direction can set off the other, the
 * text boxes hold m_typing during an edit, the combo box blocks its signals while it is refilled,
 * and focus is passed on only when the other side lacks it.
 */
#include "platform/qt/qtcontrols.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStringListModel>
#include <QVariant>
#include <algorithm>
#include <limits>

#include "platform/qt/qtlistview.h"
#include "platform/qt/qttext.h"
#include "platform/qt/qttoolbar.h"
#include "platform/qt/qttreepopup.h"
#include "platform/ui/host.h"
#include "platform/ui/toolbar.h"
#include "res/objectnames.h"

namespace vmqt {
namespace {

// The key under which ControlView stores a widget's control and ControlOf looks it up; both must
// use the same one.
constexpr char kControlProperty[] = "vellumarkControl";
HCURSOR g_cursor = 0;

// Names of controls for tests and accessibility tools, as the program's resources give them.
QString NameOf(CWnd& wnd) {
    // The resource name depends on the dialog's template and the control's id together. Without an
    // owner dialog, or without an entry for the pair, the name is made from the id alone, as in
    // "control-12".
    if (const CDialog* owner = wnd.GetOwnerDialog()) {
        const int dialogId = static_cast<int>(owner->TemplateId());
        if (const char* name = res::ObjectName(dialogId, wnd.GetDlgCtrlID())) {
            return QString::fromLatin1(name);
        }
    }
    return QStringLiteral("control-%1").arg(wnd.GetDlgCtrlID());
}

Qt::FocusPolicy PolicyFor(const CWnd& wnd) {
    // StrongFocus takes the keyboard by Tab and by click, ClickFocus by click alone, so a control
    // without WS_TABSTOP stays out of the Tab order.
    return (wnd.GetStyle() & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

// The text of the label whose buddy a widget is, without its mnemonic mark; empty when none.
QString BuddyText(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (parent == nullptr) return {};
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == widget) {
            QString text = label->text();
            // Removes an ampersand that is not followed by another: "&Group" becomes "Group", and
            // "A && B" loses only the second one and reads "A & B".
            text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            return text;
        }
    }
    return {};
}

// Qt's own interface for a combo box on Linux names it by its entry and leaves the label to a
// relation; ours is named by its accessible name, else by its label, and says its entry as its
// value.
class NamedComboAccessible : public QAccessibleWidget {
  public:
    explicit NamedComboAccessible(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        auto* combo = static_cast<QComboBox*>(widget());
        if (t == QAccessible::Name) {
            if (!combo->accessibleName().isEmpty()) return combo->accessibleName();
            if (const QString label = BuddyText(combo); !label.isEmpty()) return label;
        }
        // A combo box with neither an accessible name nor a label still gets a name here, its
        // current entry.
        if (t == QAccessible::Name || t == QAccessible::Value) return combo->currentText();
        return QAccessibleWidget::text(t);
    }
};

// The toolbar is a plain widget to Qt; assistive tools should meet it as a tool bar.
QAccessibleInterface* ControlFactory(const QString& className, QObject* object) {
    // Returning null leaves the object to Qt's other factories. Qt asks with the class name and
    // then with those of the base classes, so a ComboBox is met under "QComboBox"; the cast below
    // keeps other combo boxes on Qt's own interface.
    if (!object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("QComboBox")) {
        auto* combo = dynamic_cast<ComboBox*>(widget);
        return combo != nullptr ? new NamedComboAccessible(combo) : nullptr;
    }
    if (dynamic_cast<ToolbarWidget*>(widget) != nullptr)
        return new QAccessibleWidget(widget, QAccessible::ToolBar);
    return nullptr;
}

void InstallAccessibleFactory() {
    // The static's initializer runs once per process, so CreateControl and the ComboBox
    // constructor can both call this without regard to which comes first.
    static const bool installed = [] {
        QAccessible::installFactory(&ControlFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

QFont FontToFit(QFont font, const QRect& box, int flags, const QString& text) {
    // Wrapped text that needs more lines than the box holds in the desktop font is drawn a
    // little smaller, so that its last words stay readable.
    const bool points = font.pointSizeF() > 0;
    // A font is sized either in points or in pixels, and pointSizeF() is not positive for the
    // latter. The steps are a fortieth of the start, down to three quarters of it: 10 points tries
    // 10, 9.75, 9.5 and so on to 7.5. If no size fits, the last one tried is returned.
    const qreal start = points ? font.pointSizeF() : font.pixelSize();
    for (qreal size = start; size >= start * 0.75; size -= start / 40) {
        if (points) {
            font.setPointSizeF(size);
        } else {
            font.setPixelSize(static_cast<int>(size));
        }
        if (QFontMetrics(font).boundingRect(box, flags, text).height() <= box.height()) break;
    }
    return font;
}

QRect ToQRect(const CRect& rect) {
    // Built from width and height because QRect's right and bottom are the last pixels inside, one
    // less than the edges of a CRect.
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

QColor ToQColor(COLORREF colour) {
    // A COLORREF holds red in its lowest byte, then green, then blue: 0x0000FF is pure red.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

HCURSOR CurrentCursor() {
    return g_cursor;
}
void SetCurrentCursor(HCURSOR cursor) {
    g_cursor = cursor;
}

QWidget* CreateControl(CWnd& wnd, QWidget* parent) {
    // A control that already has a view is skipped along with its children. This lets the Children
    // aspect run over the whole list and build just the new ones; callers must expect null for the
    // rest.
    if (wnd.m_view != nullptr) return nullptr;
    InstallAccessibleFactory();
    QWidget* widget = nullptr;
    // The control's dynamic type decides the widget. An edit divides further by ES_MULTILINE,
    // which is read only here, so changing that style later does not swap the widget. Types not
    // listed become a PlainWindow, which can still hold children.
    if (auto* bar = dynamic_cast<CToolBar*>(&wnd)) {
        widget = new ToolbarWidget(*bar, parent);
    } else if (auto* list = dynamic_cast<CListCtrl*>(&wnd)) {
        widget = new ListViewWidget(*list, parent);
    } else if (auto* combo = dynamic_cast<CComboBox*>(&wnd)) {
        widget = new ComboBox(*combo, parent);
    } else if (auto* edit = dynamic_cast<CEdit*>(&wnd)) {
        if (edit->GetStyle() & ES_MULTILINE)
            widget = new NoteBox(*edit, parent);
        else
            widget = new EditBox(*edit, parent);
    } else if (auto* button = dynamic_cast<CButton*>(&wnd)) {
        widget = new PushButton(*button, parent);
    } else if (auto* label = dynamic_cast<CStatic*>(&wnd)) {
        widget = new StaticText(*label, parent);
    } else if (auto* bar = dynamic_cast<CProgressCtrl*>(&wnd)) {
        widget = new ProgressBar(*bar, parent);
    } else {
        widget = new PlainWindow(wnd, parent);
    }
    widget->setObjectName(NameOf(wnd));
    if (const CDialog* owner = wnd.GetOwnerDialog()) {
        if (const char* name =
                res::AccessibleName(static_cast<int>(owner->TemplateId()), wnd.GetDlgCtrlID())) {
            if (auto* list = dynamic_cast<ListViewWidget*>(widget)) {
                list->SetAccessibleName(ToQtTr(name));
            } else {
                widget->setAccessibleName(ToQtTr(name));
            }
        }
    }
    // Drops belong to the window as a whole.
    widget->setAcceptDrops(false);
    // The children come last because they need this widget as their Qt parent, which also owns and
    // deletes them.
    for (CWnd* child : wnd.Children()) CreateControl(*child, widget);
    return widget;
}

void DetachChildViews(CWnd& wnd) {
    // Clears the views of the descendants, not that of wnd itself, and deletes no widget.
    // Afterwards CreateControl would build these controls again instead of skipping them.
    for (CWnd* child : wnd.Children()) {
        DetachChildViews(*child);
        child->m_view = nullptr;
    }
}

CWnd* ControlOf(QObject* object) {
    // Climbs from an inner object, such as the viewport of a text box, to the nearest widget that
    // carries a control. A window is examined itself but not climbed past, so an object in a popup
    // without a control of its own gives null, not the control that opened the popup.
    for (QObject* o = object; o != nullptr; o = o->parent()) {
        const QVariant value = o->property(kControlProperty);
        if (value.isValid()) return static_cast<CWnd*>(value.value<void*>());
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) break;
    }
    return nullptr;
}

// --- ControlView ---------------------------------------------------------------------------

ControlView::ControlView(CWnd& wnd, QWidget& widget) : m_wnd(wnd), m_widget(widget) {
    // Stored as the void* of a CWnd*, which is exactly what ControlOf casts back to; storing a
    // pointer to a derived class could give a different address.
    m_widget.setProperty(kControlProperty, QVariant::fromValue<void*>(&wnd));
    // From here on the control has a view, so CreateControl will skip it. The view keeps a plain
    // reference, so the control has to outlive it.
    m_wnd.m_view = this;
}

void ControlView::Changed(CWnd&, Aspect aspect, int index) {
    Apply(aspect, index);
}

void ControlView::Apply(Aspect aspect, int index) {
    // Handles what widgets have in common. Text is not among it and ends in the default branch, so
    // each class that shows text overrides Apply for it and passes the rest on.
    switch (aspect) {
        case Geometry:
            ApplyGeometry();
            break;
        case Style:
            m_widget.setVisible((m_wnd.GetStyle() & WS_VISIBLE) != 0);
            break;
        case Focus:
            // Setting focus on a widget that has it already would be a needless round: a click
            // focuses the widget, FocusedByUser tells the state, and the state's notice ends at
            // this test.
            if (m_wnd.HasFocus() && !m_widget.hasFocus()) m_widget.setFocus(Qt::OtherFocusReason);
            break;
        case Font: {
            const LOGFONT font = m_wnd.GetFontDescription();
            // A description equal to the default one means that no font was set; an empty QFont
            // then lets the widget inherit its parent's.
            m_widget.setFont(font == LOGFONT{} ? QFont() : FontFromLogFont(font));
            break;
        }
        case Redraw:
            m_widget.update();
            break;
        // After held-back changes everything is shown anew from the state.
        case Items:
            ApplyAll();
            break;
        case ToolTip:
            m_widget.setToolTip(ToQtTr(m_wnd.ToolTipText()));
            break;
        case Children: {
            const auto& children = m_wnd.Children();
            // A valid index names the one child that was added. Any other value, such as -1, goes
            // through all children.
            if (index >= 0 && index < static_cast<int>(children.size())) {
                CreateControl(*children[static_cast<std::size_t>(index)], &m_widget);
            } else {
                for (CWnd* child : children) CreateControl(*child, &m_widget);
            }
            break;
        }
        default:
            break;
    }
}

void ControlView::ApplyAll() {
    // Called from the constructors of the derived widgets, not from ControlView's own, where
    // virtual calls would not yet reach their Apply. Style comes last, so a widget becomes visible
    // only after its place, font and text are set.
    ApplyGeometry();
    Apply(Font, -1);
    Apply(ToolTip, -1);
    Apply(Text, -1);
    Apply(Style, -1);
}

void ControlView::ApplyGeometry() {
    // Once m_laidOut is set, the state's rectangle no longer moves the widget.
    if (!m_laidOut) m_widget.setGeometry(ToQRect(m_wnd.WindowRectInParent()));
}

void ControlView::FocusedByUser() {
    if (!m_wnd.HasFocus()) m_wnd.SetFocus();
}

// --- EditBox -------------------------------------------------------------------------------

EditBox::EditBox(CEdit& edit, QWidget* parent)
    : QLineEdit(parent), ControlView(edit, *this), m_edit(edit) {
    setFocusPolicy(PolicyFor(edit));
    setFrame((edit.GetStyle() & WS_BORDER) || (edit.GetExStyle() & WS_EX_CLIENTEDGE));
    // Only what the user types reaches the state; the original bytes stay until then.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Type can report the new text back to this view. The flag makes Apply ignore that echo,
        // since setText would move the cursor and discard the undo history while the user types.
        m_typing = true;
        Deliver([this, bytes = FromQt(text)] { m_edit.Type(bytes); });
        m_typing = false;
        OfferCompletions();
    });
    ApplyAll();
    // ApplyAll does not cover the completions, so words set before the widget existed are fetched
    // here.
    ApplyCompletions();
}

void EditBox::ApplyCompletions() {
    if (m_edit.Completions().empty()) {
        // The completer is kept and only loses its model, which is what OfferCompletions tests.
        // Its connection is thus made once, however often the words change.
        if (m_completer) m_completer->setModel(nullptr);
        return;
    }
    QStringList words;
    for (const std::string& word : m_edit.Completions()) words.push_back(ToQt(word));
    if (!m_completer) {
        m_completer = new QCompleter(this);
        m_completer->setCaseSensitivity(Qt::CaseInsensitive);
        // Attached with setWidget and not with the line edit's setCompleter, which would match
        // against the whole text instead of the part after the last separator.
        m_completer->setWidget(this);
        m_completer->setCompletionMode(QCompleter::PopupCompletion);
        // The chosen word takes the place of the part typed after the last separator.
        connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
                [this](const QString& word) {
                    QString typed = this->text();
                    const QChar separator = QChar::fromLatin1(m_edit.CompletionSeparator());
                    const int cut =
                        m_edit.CompletionSeparator() ? typed.lastIndexOf(separator) : -1;
                    // A separator of zero means that the whole text is one word. With a comma and
                    // "ann, bo" typed, cut is 3, and choosing "bob" gives "ann," plus a space plus
                    // "bob".
                    typed = cut < 0 ? word : typed.left(cut + 1) + QStringLiteral(" ") + word;
                    setText(typed);
                    m_typing = true;
                    // setText does not emit textEdited, so the completed text has to be handed to
                    // the state here.
                    Deliver([this, bytes = FromQt(typed)] { m_edit.Type(bytes); });
                    m_typing = false;
                });
    }
    // The model is a child of the completer, which deletes such a model when the next one is set.
    m_completer->setModel(new QStringListModel(words, m_completer));
}

void EditBox::OfferCompletions() {
    if (!m_completer || !m_completer->model()) return;
    const QString typed = text();
    const int cut = m_edit.CompletionSeparator()
                        ? typed.lastIndexOf(QChar::fromLatin1(m_edit.CompletionSeparator()))
                        : -1;
    // With no separator found, cut is -1 and the whole text is taken; "ann, bo" yields "bo". An
    // empty part, as right after a comma, hides the popup, because an empty prefix would match
    // every word.
    const QString part = typed.mid(cut + 1).trimmed();
    if (part.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->setCompletionPrefix(part);
    m_completer->complete();
}

void EditBox::Apply(Aspect aspect, int index) {
    switch (aspect) {
        case Text:
            if (!m_typing) ApplyText();
            break;
        case Selection: {
            int start = 0;
            int end = 0;
            m_edit.GetSel(start, end);
            const std::string& bytes = m_edit.GetWindowText();
            // The state counts the selection in bytes and Qt counts in characters, so both ends
            // are converted; they differ as soon as the text holds a character of several bytes.
            const int from = CharIndexOfByte(bytes, start);
            const int to = CharIndexOfByte(bytes, end);
            if (from == to) {
                setCursorPosition(from);
            } else {
                setSelection(from, to - from);
            }
            break;
        }
        case Style:
            ControlView::Apply(aspect, index);
            ApplyReadOnly();
            break;
        case Items:
            // For an edit, Items means its completion words, so this does not go on to the base
            // class, which would apply everything anew.
            ApplyCompletions();
            break;
        default:
            ControlView::Apply(aspect, index);
            break;
    }
}

void EditBox::ApplyText() {
    const std::string& bytes = m_edit.GetWindowText();
    // A box the user may type in holds the whole text, so an edit keeps what is not on show; a
    // read-only one shows what fits in a line Qt lays out at once.
    if (isReadOnly()) {
        setText(ToQtShown(bytes, kShownBox));
        // An address longer than the box shows its start, as it reads.
        setCursorPosition(0);
    } else {
        const QString text = ToQt(bytes);
        // Qt's usual limit for a line would cut a longer text, and what is typed after it.
        if (text.size() >= maxLength()) setMaxLength(std::numeric_limits<int>::max());
        setText(text);
    }
}

void EditBox::ApplyReadOnly() {
    const bool readOnly = (m_edit.GetStyle() & ES_READONLY) != 0;
    const bool changed = readOnly != isReadOnly();
    // Must come before ApplyText, which asks isReadOnly() whether to show the shortened or the
    // whole text. ApplyAll sets the text before the style, so a new read-only box is filled first
    // as an editable one and then again here.
    setReadOnly(readOnly);
    if (changed && !m_typing) ApplyText();
    // A read-only box looks like the window behind it, as users know it from other programs.
    if (readOnly) {
        QPalette pal = palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Window));
        setPalette(pal);
    } else {
        // An empty palette drops the changed background and returns to the inherited colours.
        setPalette(QPalette());
    }
}

void EditBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    FocusedByUser();
}

// --- NoteBox -------------------------------------------------------------------------------

NoteBox::NoteBox(CEdit& edit, QWidget* parent)
    : QPlainTextEdit(parent), ControlView(edit, *this), m_edit(edit) {
    setFocusPolicy(PolicyFor(edit));
    // Tab goes on to the next control, as in every other box of a dialog.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Unlike a line edit's textEdited, textChanged also fires when the program sets the text.
        // The one flag therefore serves both ways: Apply holds it so that setPlainText is not
        // taken for typing, and this handler holds it so that the state's echo does not reset the
        // box.
        if (m_typing) return;
        m_typing = true;
        Deliver([this, bytes = FromQt(toPlainText())] { m_edit.Type(bytes); });
        m_typing = false;
    });
    ApplyAll();
}

void NoteBox::Apply(Aspect aspect, int index) {
    if (aspect == Text) {
        if (m_typing) return;
        m_typing = true;
        setPlainText(ToQt(m_edit.GetWindowText()));
        m_typing = false;
        return;
    }
    ControlView::Apply(aspect, index);
}

void NoteBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    FocusedByUser();
}

// --- PushButton ----------------------------------------------------------------------------

PushButton::PushButton(CButton& button, QWidget* parent)
    : QPushButton(parent), ControlView(button, *this), m_button(button) {
    setFocusPolicy(PolicyFor(button));
    setDefault((button.GetStyle() & BS_DEFPUSHBUTTON) != 0);
    connect(this, &QPushButton::clicked, this, [this] { Deliver([this] { m_button.Click(); }); });
    ApplyAll();
}

void PushButton::Apply(Aspect aspect, int index) {
    if (aspect == Text) {
        setText(ToQtTr(m_button.GetWindowText()));
    } else {
        ControlView::Apply(aspect, index);
        // The default button can change while the dialog is open, so the mark is read again with
        // each style change.
        if (aspect == Style) setDefault((m_button.GetStyle() & BS_DEFPUSHBUTTON) != 0);
    }
}

void PushButton::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    FocusedByUser();
}

// --- ComboBox ------------------------------------------------------------------------------

ComboBox::ComboBox(CComboBox& combo, QWidget* parent)
    : QComboBox(parent), ControlView(combo, *this), m_combo(combo) {
    InstallAccessibleFactory();
    setFocusPolicy(PolicyFor(combo));
    // A selector on a toolbar is a control of the window, and the keyboard reaches it too.
    if (dynamic_cast<ToolbarWidget*>(parent) != nullptr) setFocusPolicy(Qt::StrongFocus);
    setEditable(false);
    // Qt emits activated for a choice by the user, even of the entry already chosen, but not for
    // setCurrentIndex, so applying the state's selection does not come back as a choice.
    connect(this, &QComboBox::activated, this,
            [this](int index) { Deliver([this, index] { m_combo.Choose(index); }); });
    // The entries go in first because ApplyGeometry measures the first row to work out how many
    // fit in the open list.
    ApplyItems();
    ApplyAll();
}

void ComboBox::Apply(Aspect aspect, int index) {
    switch (aspect) {
        case Items:
            ApplyItems();
            // The base class answers Items with ApplyAll, which brings the geometry up to date
            // with the new entries.
            ControlView::Apply(aspect, index);
            break;
        case Selection:
            ApplySelection();
            break;
        case Text:
            break;
        case Font:
            ControlView::Apply(aspect, index);
            // A new font changes both the height of the box and that of a row.
            ApplyGeometry();
            break;
        default:
            ControlView::Apply(aspect, index);
            break;
    }
}

void ComboBox::ApplyItems() {
    // Clearing and refilling moves the current index several times; with signals blocked,
    // listeners do not see these passing values.
    const QSignalBlocker blocker(this);
    clear();
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(m_combo.Entries().size()));
    for (const std::string& entry : m_combo.Entries()) entries.append(ToQtShown(entry, kShownLine));
    addItems(entries);
    // The index is taken from the state, since adding entries makes Qt select the first one by
    // itself; -1 shows no entry.
    setCurrentIndex(m_combo.GetCurSel());
}

void ComboBox::ApplySelection() {
    const QSignalBlocker blocker(this);
    setCurrentIndex(m_combo.GetCurSel());
}

void ComboBox::ApplyGeometry() {
    // The state's height is the extent of the open list; the box itself is as high as it needs.
    const QRect rect = ToQRect(m_combo.WindowRectInParent());
    const int height = sizeHint().height();
    int y = rect.top();
    if (auto* bar = dynamic_cast<ToolbarWidget*>(parentWidget())) y = bar->ChildTop(height);
    if (!m_laidOut) setGeometry(rect.left(), y, rect.width(), height);
    // An empty list has no row to measure, so one is estimated from the font. The lower bound of 1
    // keeps the division below valid when the view reports no height. For a state height of 200, a
    // box of 24 and rows of 16, 11 entries are shown.
    const int row =
        count() > 0 ? std::max(view()->sizeHintForRow(0), 1) : fontMetrics().height() + 4;
    setMaxVisibleItems(std::max(1, (rect.height() - height) / row));
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
    // With the extended interface the Down key opens the list instead of moving the choice.
    if (m_combo.GetExtendedUI() && event->key() == Qt::Key_Down &&
        event->modifiers() == Qt::NoModifier) {
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    FocusedByUser();
}

void ComboBox::showPopup() {
    // Without a separator the entries are a flat list, and Qt's own popup serves.
    if (m_combo.TreeSeparator().empty()) {
        QComboBox::showPopup();
        return;
    }
    // A popup that was just closed waits for its deletion; a new one takes its place.
    if (m_treePopup != nullptr && m_treePopup->isVisible()) return;
    auto* popup = new TreePopup(*this, m_combo.Entries(), m_combo.TreeSeparator(),
                                m_combo.GetCurSel(), [this](int entry) {
                                    // Setting the index does not emit activated, so the choice is
                                    // delivered separately on the next line.
                                    setCurrentIndex(entry);
                                    Deliver([this, entry] { m_combo.Choose(entry); });
                                });
    m_treePopup = popup;
    popup->Open();
}

void ComboBox::hidePopup() {
    // Either kind of popup may be open, so the tree is closed if there is one and Qt's own is
    // hidden as well.
    if (m_treePopup != nullptr) m_treePopup->close();
    QComboBox::hidePopup();
}

// --- ProgressBar ---------------------------------------------------------------------------

ProgressBar::ProgressBar(CProgressCtrl& bar, QWidget* parent)
    : QProgressBar(parent), ControlView(bar, *this), m_bar(bar) {
    setFocusPolicy(Qt::NoFocus);
    setTextVisible(true);
    ApplyAll();
    // ApplyAll sends neither Redraw nor Items, so the first range and position must be fetched
    // separately.
    ApplyValue();
}

void ProgressBar::Apply(Aspect aspect, int index) {
    switch (aspect) {
        case Redraw:
        case Items:
            ControlView::Apply(aspect, index);
            // Repainting alone would draw the old value, as the Qt bar keeps its own copy of range
            // and position.
            ApplyValue();
            break;
        case Text:
            break;
        default:
            ControlView::Apply(aspect, index);
            break;
    }
}

void ProgressBar::ApplyValue() {
    int lower = 0;
    int upper = 0;
    m_bar.GetRange(lower, upper);
    // An empty range would show Qt's busy bar; the state's bar is simply empty.
    if (lower == upper) {
        setRange(0, 1);
        setValue(0);
        return;
    }
    // QProgressBar needs its minimum first, so a range of 100 to 0 is set as 0 to 100. The range
    // must precede the value, because Qt ignores a value outside the current range.
    setRange(std::min(lower, upper), std::max(lower, upper));
    setValue(m_bar.GetPos());
}

// --- PlainWindow ---------------------------------------------------------------------------

PlainWindow::PlainWindow(CWnd& wnd, QWidget* parent) : QWidget(parent), ControlView(wnd, *this) {
    ApplyAll();
}

}  // namespace vmqt
