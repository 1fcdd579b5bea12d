#pragma once
// An intrusive circular doubly linked list: the links live in the listed
// objects. A List's root element closes the circle (an empty list's root
// links to itself). Destroying a List unlinks the nodes still in it; a node
// must leave its list before its object dies.

#include <stddef.h>
#include <iterator>

class ListElement
{
public:
    ListElement() : m_Prev(nullptr), m_Next(nullptr) {}

    ListElement(const ListElement&) = delete;
    ListElement& operator=(const ListElement&) = delete;

    bool IsInList() const { return m_Prev != nullptr; }
    ListElement* GetPrev() const { return m_Prev; }
    ListElement* GetNext() const { return m_Next; }

    // Links the element just before position, after unlinking it from any
    // list it is in. Inserting an element before itself does nothing.
    void InsertInList(ListElement* position)
    {
        if (position == this)
            return;
        RemoveFromList();
        m_Prev = position->m_Prev;
        m_Next = position;
        m_Prev->m_Next = this;
        position->m_Prev = this;
    }

    // The neighbours link to each other and both links become null.
    void RemoveFromList()
    {
        if (m_Prev == nullptr)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

protected:
    template<typename>
    friend class List;

    ListElement* m_Prev;
    ListElement* m_Next;
};

// A list element that stands for an object it does not contain as a base.
template<typename T>
class ListNode : public ListElement
{
public:
    explicit ListNode(T* data = nullptr) : m_Data(data) {}

    T* GetData() const { return m_Data; }
    void SetData(T* data) { m_Data = data; }

    ListNode* GetPrev() const { return static_cast<ListNode*>(m_Prev); }
    ListNode* GetNext() const { return static_cast<ListNode*>(m_Next); }

private:
    T* m_Data;
};

// Node is ListElement or a type derived from it.
template<typename Node>
class List
{
public:
    template<typename Element>
    class iterator_base
    {
    public:
        typedef std::bidirectional_iterator_tag iterator_category;
        typedef Element value_type;
        typedef ptrdiff_t difference_type;
        typedef Element* pointer;
        typedef Element& reference;

        explicit iterator_base(ListElement* node = nullptr) : m_Node(node) {}

        Element& operator*() const { return static_cast<Element&>(*m_Node); }
        Element* operator->() const { return static_cast<Element*>(m_Node); }
        iterator_base& operator++()
        {
            m_Node = m_Node->m_Next;
            return *this;
        }
        iterator_base& operator--()
        {
            m_Node = m_Node->m_Prev;
            return *this;
        }
        bool operator==(const iterator_base& other) const { return m_Node == other.m_Node; }
        bool operator!=(const iterator_base& other) const { return m_Node != other.m_Node; }

    private:
        ListElement* m_Node;
    };

    typedef iterator_base<Node> iterator;
    typedef iterator_base<const Node> const_iterator;

    List()
    {
        m_Root.m_Prev = &m_Root;
        m_Root.m_Next = &m_Root;
    }

    ~List() { clear(); }

    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool empty() const { return m_Root.m_Next == &m_Root; }

    // Counted by walking the list.
    size_t size() const
    {
        size_t count = 0;
        for (const ListElement* node = m_Root.m_Next; node != &m_Root; node = node->m_Next)
            ++count;
        return count;
    }

    // Every node leaves the list with null links.
    void clear()
    {
        ListElement* node = m_Root.m_Next;
        while (node != &m_Root)
        {
            ListElement* const next = node->m_Next;
            node->m_Prev = nullptr;
            node->m_Next = nullptr;
            node = next;
        }
        AdoptChain(nullptr, nullptr);
    }

    // Exchanges the node chains; either list may be empty.
    void swap(List& other)
    {
        if (&other == this)
            return;
        ListElement* const first = FirstOrNull();
        ListElement* const last = m_Root.m_Prev;
        AdoptChain(other.FirstOrNull(), other.m_Root.m_Prev);
        other.AdoptChain(first, last);
    }

    // Moves every node of other, in order, to the end of this list.
    void append(List& other)
    {
        if (&other == this || other.empty())
            return;
        ListElement* const first = other.m_Root.m_Next;
        ListElement* const last = other.m_Root.m_Prev;
        other.AdoptChain(nullptr, nullptr);
        ListElement* const tail = m_Root.m_Prev;
        tail->m_Next = first;
        first->m_Prev = tail;
        last->m_Next = &m_Root;
        m_Root.m_Prev = last;
    }

    // Before the root: at the end.
    void push_back(Node& node) { node.InsertInList(&m_Root); }
    // Before the root's next element: at the front.
    void push_front(Node& node) { node.InsertInList(m_Root.m_Next); }

    iterator begin() { return iterator(m_Root.m_Next); }
    iterator end() { return iterator(&m_Root); }
    const_iterator begin() const { return const_iterator(m_Root.m_Next); }
    const_iterator end() const { return const_iterator(const_cast<ListElement*>(&m_Root)); }

private:
    ListElement* FirstOrNull() const { return empty() ? nullptr : m_Root.m_Next; }

    // The root closes the chain first..last, or links to itself for none.
    void AdoptChain(ListElement* first, ListElement* last)
    {
        if (first == nullptr)
        {
            m_Root.m_Prev = &m_Root;
            m_Root.m_Next = &m_Root;
            return;
        }
        m_Root.m_Next = first;
        first->m_Prev = &m_Root;
        m_Root.m_Prev = last;
        last->m_Next = &m_Root;
    }

    ListElement m_Root;
};
