#pragma once
// Who uses whom between live objects, recorded at both ends at once. An
// asset keeps a UserList of the objects that use it; a user keeps a UserList
// of what it depends on, or a UserListNode when it depends on one list at a
// time. A link is one entry at each end and is added and removed in constant
// time: a removal moves the last entry into the hole and repairs that
// entry's far end. A list or node must be cleared before it is destroyed;
// destruction alone does not unlink it. One thread at a time.

#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>

class Object;
class MessageIdentifier;
struct MessageData;
class UserList;
class UserListNode;

class UserListBase
{
public:
    // One end of a link: the other end, and the position of the matching
    // entry in it, or -1 when the other end is a node.
    struct Entry
    {
        UserListBase* other;
        int indexInOther;
    };

    explicit UserListBase(Object* target) : m_Target(target) {}
    Object* GetTarget() const { return m_Target; }

protected:
    ~UserListBase() {}

    Object* m_Target; // receives the messages sent to this end
};

class UserList : public UserListBase
{
public:
    explicit UserList(Object* target = nullptr, MemLabelId label = kMemDynamicArray) : UserListBase(target), m_Entries(label) {}

    // Every call adds a separate link, even between the same pair.
    void AddUser(UserList& other);
    // Unlinks the node from any list first.
    void AddUser(UserListNode& node);
    // Unlinks everything and releases the storage.
    void Clear();
    // Removes entry index; the last entry moves into its place and its far
    // end learns the new position. The removed entry's far end is left alone.
    void RemoveIndex(int index);
    // The record at the other end of entry index (an entry of the other
    // list, or the node's list and index, laid out as an entry).
    Entry& GetEntryInOther(int index);

    // To the target of every linked list or node, from the last entry to the
    // first; receivers may unlink entries of this list meanwhile.
    void SendMessage(const MessageIdentifier& message, MessageData& data);
    void SendMessage(const MessageIdentifier& message);

    void Reserve(size_t count);
    size_t size() const { return m_Entries.size(); }
    const Entry& GetEntry(int index) const { return m_Entries[index]; }

private:
    dynamic_array<Entry> m_Entries;
};

class UserListNode : public UserListBase
{
public:
    explicit UserListNode(Object* target = nullptr) : UserListBase(target), m_Link { nullptr, -1 } {}

    // Removes the node's entry from its list; nothing when unlinked.
    void Clear();
    bool IsConnected() const { return m_Link.other != nullptr; }
    UserList* GetList() const { return static_cast<UserList*>(m_Link.other); }
    int GetIndex() const { return m_Link.indexInOther; }

private:
    friend class UserList;

    // The node's list and its entry there, held as an entry so a list can
    // repair a node as it repairs the entry of another list.
    Entry m_Link;
};
