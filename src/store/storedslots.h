#pragma once
// The store slots a command touches, and bringing them in step with the collection: the
// commands that delete, rename, move or readdress bookmarks (Edit, Move To, Delete, Check
// Links) collect the slots of every bookmark they change and resync them once.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/collection.h"

// Where the store keeps a bookmark: its name as a value of its group's key. The store tells
// key and value names apart ignoring case, so slots are kept folded.
class StoredSlots {
  public:
    void Add(const std::string& group, const std::string& name);
    bool Holds(const CBookmark& bookmark) const;
    const std::vector<std::pair<std::string, std::string>>& Slots() const { return m_slots; }

  private:
    std::set<std::pair<std::string, std::string>> m_folded;
    std::vector<std::pair<std::string, std::string>> m_slots;
};

// Empties every slot in the store, then writes back each bookmark the collection still keeps
// in one of them, in collection order like the save at exit, so the store loses nothing the
// collection holds and keeps nothing it dropped. Bookmarks of a group that is not listed are
// not stored by the save either, and are not written here.
void ResyncStoredSlots(const StoredSlots& slots);
