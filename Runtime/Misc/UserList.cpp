#include "Runtime/Misc/UserList.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"


void UserList::AddUser(UserList& other)
{
    const int thisIndex = int(m_Entries.size());
    const int otherIndex = int(other.m_Entries.size());
    m_Entries.push_back(Entry { &other, otherIndex });
    other.m_Entries.push_back(Entry { this, thisIndex });
}

void UserList::AddUser(UserListNode& node)
{
    node.Clear();
    node.m_Link.other = this;
    node.m_Link.indexInOther = int(m_Entries.size());
    m_Entries.push_back(Entry { &node, -1 });
}

UserListBase::Entry& UserList::GetEntryInOther(int index)
{
    const Entry& entry = m_Entries[index];
    // A node keeps its link as an entry.
    if (entry.indexInOther < 0)
        return static_cast<UserListNode*>(entry.other)->m_Link;
    return static_cast<UserList*>(entry.other)->m_Entries[entry.indexInOther];
}

void UserList::RemoveIndex(int index)
{
    const int last = int(m_Entries.size()) - 1;
    if (index != last)
    {
        m_Entries[index] = m_Entries[last];
        const Entry& moved = m_Entries[index];
        if (moved.indexInOther < 0)
            static_cast<UserListNode*>(moved.other)->m_Link.indexInOther = index;
        else
            static_cast<UserList*>(moved.other)->m_Entries[moved.indexInOther].indexInOther = index;
    }
    m_Entries.resize_uninitialized(m_Entries.size() - 1);
}

void UserList::Clear()
{
    // Entries are read by position: a removal in another list may move an
    // entry of that list whose far end is a later entry here, and repairs
    // its index in place.
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        if (entry.indexInOther < 0)
        {
            UserListNode* node = static_cast<UserListNode*>(entry.other);
            node->m_Link = Entry { nullptr, -1 };
        }
        else
        {
            static_cast<UserList*>(entry.other)->RemoveIndex(entry.indexInOther);
        }
    }
    m_Entries.clear_dealloc();
}

void UserList::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    for (int i = int(m_Entries.size()) - 1; i >= 0;)
    {
        Object* target = m_Entries[i].other->GetTarget();
        if (target != nullptr)
            SendMessageDirect(*target, message, data);
        const int size = int(m_Entries.size());
        i = (i < size ? i : size) - 1;
    }
}

void UserList::SendMessage(const MessageIdentifier& message)
{
    MessageData data;
    SendMessage(message, data);
}

void UserList::Reserve(size_t count)
{
    if (count > m_Entries.capacity())
        m_Entries.reserve(count);
}

void UserListNode::Clear()
{
    if (m_Link.other == nullptr)
        return;
    static_cast<UserList*>(m_Link.other)->RemoveIndex(m_Link.indexInOther);
    m_Link = Entry { nullptr, -1 };
}
