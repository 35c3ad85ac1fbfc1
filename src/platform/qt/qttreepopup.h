#pragma once
// The open list of a combo box whose entries are paths, drawn as a tree (TreeRows): a parent's
// children indented under it, each level collapsible, headings that only hold others not to be
// chosen, typing jumps to a matching entry.

#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QString>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "platform/ui/treerows.h"

namespace vmqt {

class TreePopup : public QFrame {
  public:
    // entries: the box's entries; current: the entry on show, expanded down to; chosen gets the
    // entry the user picks.
    TreePopup(QComboBox& box, const std::vector<std::string>& entries, const std::string& separator,
              int current, std::function<void(int)> chosen);
    // Shown below the box (above it where the screen ends), with the keyboard in the tree.
    void Open();
    QTreeWidget& Tree() { return *m_tree; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Pick(QTreeWidgetItem* item);
    // The next entry row after the current one whose name, or whole path, starts with typed.
    void JumpTo(const QString& typed, bool fromNext);

    QComboBox& m_box;
    QTreeWidget* m_tree = nullptr;
    std::vector<TreeRow> m_rows;
    std::vector<QTreeWidgetItem*> m_items;
    std::vector<QString> m_paths;
    std::function<void(int)> m_chosen;
    QString m_typed;
    QElapsedTimer m_sinceKey;
};

}  // namespace vmqt
