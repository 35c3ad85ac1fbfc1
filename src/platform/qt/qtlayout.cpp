#include "platform/qt/qtlayout.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QSpacerItem>
#include <algorithm>
#include <vector>

#include "platform/qt/qtcontrols.h"
#include "platform/qt/qtlistview.h"
#include "platform/ui/dialog.h"

namespace vmqt {
namespace {

// The role a control plays in the layout. A label that sends notifications counts as Other, since
// it is something to click and not the name of a field.
enum class Kind { Label, Field, List, Picture, Other };

struct Item {
    QWidget* widget;
    ControlView* view;
    QRect rect;
    Kind kind;
};

using Items = std::vector<Item*>;

// What a title bar takes beside the title: the window's icon and its three buttons.
constexpr int kTitleBarExtra = 140;

Kind KindOf(QWidget* widget) {
    if (auto* label = dynamic_cast<StaticText*>(widget)) {
        if (label->IsIcon()) return Kind::Picture;
        return label->Notifies() ? Kind::Other : Kind::Label;
    }
    // A box of several lines grows with the dialog as a list does.
    if (dynamic_cast<ListViewWidget*>(widget) != nullptr ||
        dynamic_cast<NoteBox*>(widget) != nullptr)
        return Kind::List;
    if (dynamic_cast<EditBox*>(widget) != nullptr || dynamic_cast<ComboBox*>(widget) != nullptr) {
        return Kind::Field;
    }
    return Kind::Other;
}

bool IsField(const Item* item) {
    return item->kind == Kind::Field || item->kind == Kind::List;
}

// Groups of items whose extents along one axis overlap, in order along it.
std::vector<Items> Bands(Items items, bool byRows) {
    const auto start = [byRows](const Item* i) { return byRows ? i->rect.top() : i->rect.left(); };
    const auto end = [byRows](const Item* i) {
        return byRows ? i->rect.top() + i->rect.height() : i->rect.left() + i->rect.width();
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item* a, const Item* b) { return start(a) < start(b); });
    std::vector<Items> bands;
    int reach = 0;
    for (Item* item : items) {
        if (bands.empty() || start(item) >= reach) {
            bands.push_back({item});
            reach = end(item);
        } else {
            bands.back().push_back(item);
            // The furthest end counts, not the last one. After a tall item from 10 to 60 and a
            // short one from 20 to 30, an item at 40 still belongs to the same band.
            reach = std::max(reach, end(item));
        }
    }
    return bands;
}

// With a buddy set, the label's shortcut key moves the focus to the field.
void SetBuddy(Item* label, Item* field) {
    if (auto* text = qobject_cast<QLabel*>(label->widget)) text->setBuddy(field->widget);
}

bool WrapsText(const Item* item) {
    const auto* label = qobject_cast<const QLabel*>(item->widget);
    return label != nullptr && label->wordWrap();
}

void AddItem(QBoxLayout& box, Item* item) {
    const bool vertical = box.direction() == QBoxLayout::TopToBottom;
    if (item->kind == Kind::Picture) {
        box.addWidget(item->widget, 0, Qt::AlignTop | Qt::AlignLeft);
    } else if (vertical && WrapsText(item)) {
        // A text that wraps takes the column's whole width: the column's height is reckoned
        // for that width, and a narrower label would need more lines than it is given.
        box.addWidget(item->widget);
    } else if (vertical && !IsField(item)) {
        box.addWidget(item->widget, 0, Qt::AlignLeft);
    } else {
        box.addWidget(item->widget, IsField(item) ? 1 : 0);
    }
}

QLayout* Arrange(const Items& items);

void AddPart(QBoxLayout& box, const Items& part) {
    if (part.size() == 1) {
        AddItem(box, part.front());
    } else {
        box.addLayout(Arrange(part));
    }
}

// Tries rows first, then columns, and stacks what can't be split either way. Each nested call gets
// fewer items than its caller, because it happens only after a split into at least two bands, so
// the recursion ends.
QLayout* Arrange(const Items& items) {
    const std::vector<Items> rows = Bands(items, true);
    if (rows.size() > 1) {
        // Rows that each hold a label and the field after it make a form.
        const bool form = std::all_of(rows.begin(), rows.end(), [](const Items& row) {
            if (row.size() != 2) return false;
            const auto columns = Bands(row, false);
            return columns.size() == 2 && columns[0].front()->kind == Kind::Label &&
                   IsField(columns[1].front());
        });
        if (form) {
            auto* layout = new QFormLayout;
            for (const Items& row : rows) {
                const auto columns = Bands(row, false);
                Item* label = columns[0].front();
                Item* field = columns[1].front();
                SetBuddy(label, field);
                layout->addRow(label->widget, field->widget);
            }
            return layout;
        }
        auto* box = new QVBoxLayout;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            AddPart(*box, rows[i]);
            // A label alone on its row names the field that begins the row below it.
            if (i + 1 < rows.size() && rows[i].size() == 1 &&
                rows[i].front()->kind == Kind::Label) {
                const auto below = Bands(rows[i + 1], false);
                if (IsField(below.front().front()))
                    SetBuddy(rows[i].front(), below.front().front());
            }
        }
        return box;
    }
    const std::vector<Items> columns = Bands(items, false);
    if (columns.size() > 1) {
        auto* box = new QHBoxLayout;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            AddPart(*box, columns[i]);
            // Only a lone label directly before a lone field names it; with several controls in
            // either column the pairing would be unclear.
            if (i + 1 < columns.size() && columns[i].size() == 1 && columns[i + 1].size() == 1 &&
                columns[i].front()->kind == Kind::Label && IsField(columns[i + 1].front())) {
                SetBuddy(columns[i].front(), columns[i + 1].front());
            }
        }
        // With no field to take the spare width, a stretch at the end keeps the controls together
        // on the left.
        if (std::none_of(items.begin(), items.end(), IsField)) box->addStretch(1);
        return box;
    }
    // Controls that overlap both ways are stacked in reading order.
    auto* box = new QVBoxLayout;
    for (Item* item : items) AddItem(*box, item);
    return box;
}

// The button box places its buttons by role in the order the platform's style prefers, so their
// original positions don't decide it.
QDialogButtonBox::ButtonRole RoleOf(int id) {
    if (id == IDOK) return QDialogButtonBox::AcceptRole;
    if (id == IDCANCEL) return QDialogButtonBox::RejectRole;
    return QDialogButtonBox::ActionRole;
}

}  // namespace

bool LayOutDialog(QDialog& window, CDialog& dialog) {
    std::vector<Item> all;
    std::vector<PushButton*> buttons;
    // A button beside a field (Browse) works on that field and stays beside it.
    const auto besideField = [&dialog](const CWnd& button) {
        const CRect& b = button.WindowRectInParent();
        return std::any_of(dialog.Children().begin(), dialog.Children().end(), [&](CWnd* other) {
            auto* view = dynamic_cast<ControlView*>(other->m_view);
            if (view == nullptr || other == &button || KindOf(&view->Widget()) != Kind::Field)
                return false;
            const CRect& f = other->WindowRectInParent();
            return f.top < b.bottom && b.top < f.bottom;
        });
    };
    for (CWnd* child : dialog.Children()) {
        auto* view = dynamic_cast<ControlView*>(child->m_view);
        if (view == nullptr) continue;
        QWidget* widget = &view->Widget();
        auto* button = dynamic_cast<PushButton*>(widget);
        const int id = child->GetDlgCtrlID();
        if (button != nullptr && (id == IDOK || id == IDCANCEL || !besideField(*child))) {
            buttons.push_back(button);
            view->EnterLayout();
            continue;
        }
        QRect rect = widget->geometry();
        // A label sits where the template put it: grown to a longer text (a translation, a
        // wider font) it still stands beside its field, not over it.
        if (KindOf(widget) == Kind::Label) rect = ToQRect(child->WindowRectInParent());
        // A combo box's state holds the extent of its open list; the box is one line.
        if (dynamic_cast<ComboBox*>(widget) != nullptr) rect.setHeight(widget->sizeHint().height());
        // A progress bar keeps its width too: its text changes as it runs, and the dialog
        // around it must neither jump nor cut its title.
        if (KindOf(widget) == Kind::Field || dynamic_cast<ProgressBar*>(widget) != nullptr)
            widget->setMinimumWidth(rect.width());
        all.push_back({widget, view, rect, KindOf(widget)});
    }
    Items items;
    for (Item& item : all) items.push_back(&item);
    for (Item* item : items) item->view->EnterLayout();

    auto* top = new QVBoxLayout(&window);
    if (!items.empty()) {
        QLayout* content = Arrange(items);
        top->addLayout(content);
    }
    const bool resizable = std::any_of(all.begin(), all.end(), [](const Item& item) {
        auto* label = qobject_cast<QLabel*>(item.widget);
        return item.kind == Kind::List || (label != nullptr && label->wordWrap());
    });
    if (resizable) top->addStretch(1);
    // The dialog is at least as wide as its title needs beside the window's own buttons, so
    // a longer title (a translation) is not cut short.
    QFont titleFont = window.font();
    titleFont.setBold(true);
    const int titleWidth =
        QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + kTitleBarExtra;
    top->addSpacerItem(new QSpacerItem(titleWidth - 2 * top->contentsMargins().left(), 0,
                                       QSizePolicy::Fixed, QSizePolicy::Minimum));
    if (!buttons.empty()) {
        auto* box = new QDialogButtonBox(Qt::Horizontal, &window);
        box->setObjectName(QStringLiteral("buttonBox"));
        for (PushButton* button : buttons) {
            box->addButton(button, RoleOf(button->Control().GetDlgCtrlID()));
        }
        top->addWidget(box);
    }
    // Tab goes through the fields as they read, then the buttons in the order the box shows.
    std::vector<QWidget*> order;
    for (const Item& item : all) {
        if (item.widget->focusPolicy() & Qt::TabFocus) order.push_back(item.widget);
    }
    std::stable_sort(order.begin(), order.end(), [](QWidget* a, QWidget* b) {
        if (std::abs(a->y() - b->y()) > 4) return a->y() < b->y();
        return a->x() < b->x();
    });
    if (auto* box = window.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        const QList<QAbstractButton*> held = box->buttons();
        std::vector<QAbstractButton*> shown(held.begin(), held.end());
        std::stable_sort(shown.begin(), shown.end(),
                         [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        box->layout()->activate();
        for (QAbstractButton* button : shown) order.push_back(button);
    }
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    if (!resizable) top->setSizeConstraint(QLayout::SetFixedSize);
    return resizable;
}

}  // namespace vmqt
