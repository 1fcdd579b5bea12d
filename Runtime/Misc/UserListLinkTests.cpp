#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/UserList.h"
#include "Runtime/Testing/TestFixtures.h"

#include <vector>

namespace UserListTestTypes
{
    MessageIdentifier gUserListTestMessage("OnUserListTestMessage");

    // Holds its own list of links; on the message it counts, then clears its
    // own list or the list the message came through, as told.
    class UserListReceiver : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(UserListReceiver, Ozmar::Component)
    public:
        enum Action
        {
            kNothing,
            kClearOwnList,
            kClearSender,
        };

        UserListReceiver(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode), links(this), received(0), action(kNothing), sender(nullptr) {}

        static void OnMessage(void* receiver, int, MessageData&)
        {
            UserListReceiver& self = *static_cast<UserListReceiver*>(receiver);
            ++self.received;
            if (self.action == kClearOwnList)
                self.links.Clear();
            else if (self.action == kClearSender)
                self.sender->Clear();
        }
        static void InitializeClass() { MessageHandler::Get().RegisterMessageCallback(TypeOf<UserListReceiver>(), gUserListTestMessage, &OnMessage, nullptr); }

        UserList links;
        int received;
        Action action;
        UserList* sender;
    };
}

OZMAR_CLASS_TRAITS_WITH_HOOKS(UserListTestTypes::UserListReceiver, "UserListTestTypes", "UserListReceiver", 990561, kTypeFlagNone,
    &UserListTestTypes::UserListReceiver::InitializeClass, nullptr, nullptr)

namespace
{
    using namespace UserListTestTypes;

    void RegisterUserListTestTypes()
    {
        RegisterOzmarClass<UserListReceiver>("Core");
    }

    StaticClassRegistration gUserListTestTypes(&RegisterUserListTestTypes);

    // Every entry's far end points back at it.
    bool LinksAreConsistent(const UserList& list)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            const UserListBase::Entry& entry = list.GetEntry(int(i));
            if (entry.indexInOther < 0)
            {
                const UserListNode* node = static_cast<const UserListNode*>(entry.other);
                if (node->GetList() != &list || node->GetIndex() != int(i))
                    return false;
                continue;
            }
            const UserList& other = *static_cast<const UserList*>(entry.other);
            if (size_t(entry.indexInOther) >= other.size())
                return false;
            const UserListBase::Entry& back = other.GetEntry(entry.indexInOther);
            if (back.other != &list || back.indexInOther != int(i))
                return false;
        }
        return true;
    }

    struct ReceiverFixture : public TestFixtureBase
    {
        ~ReceiverFixture()
        {
            source.Clear();
            for (UserListReceiver* receiver : receivers)
                receiver->links.Clear();
        }

        // count receivers, each linked to the source.
        void MakeReceivers(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                UserListReceiver* receiver = NewTestObject<UserListReceiver>();
                receiver->sender = &source;
                source.AddUser(receiver->links);
                receivers.push_back(receiver);
            }
        }

        UserList source;
        std::vector<UserListReceiver*> receivers;
    };
}

UNIT_TEST_SUITE(UserListLinks)
{
    TEST(ClearingOneOfTwoLinkedLists_LeavesTheOtherLinkWithItsIndex)
    {
        UserList a, b, c;
        c.AddUser(b); // C's entry 0 goes to B, so A's link sits at C's index 1
        a.AddUser(b);
        a.AddUser(c);
        b.Clear();
        CHECK_EQUAL(1u, a.size());
        CHECK(a.GetEntry(0).other == &c);
        CHECK_EQUAL(0, a.GetEntry(0).indexInOther);
        CHECK_EQUAL(1u, c.size());
        CHECK(c.GetEntry(0).other == &a);
        CHECK_EQUAL(0, c.GetEntry(0).indexInOther);
        CHECK(LinksAreConsistent(a));
        CHECK(LinksAreConsistent(c));
        a.Clear();
    }

    TEST(ClearingAListLinkedToTwentyInterlinkedLists_LeavesThemConsistent)
    {
        UserList hub;
        UserList others[20];
        UserListNode nodes[20];
        for (int i = 0; i < 20; ++i)
        {
            hub.AddUser(others[i]);
            others[i].AddUser(others[(i * 7 + 3) % 20]);
            if (i % 2 == 0)
                others[i].AddUser(nodes[i]);
            if (i % 3 == 0)
                hub.AddUser(others[i]);
        }
        hub.Clear();
        CHECK_EQUAL(0u, hub.size());
        for (UserList& other : others)
        {
            CHECK(LinksAreConsistent(other));
            for (size_t e = 0; e < other.size(); ++e)
                CHECK(other.GetEntry(int(e)).other != &hub);
        }
        for (UserList& other : others)
            other.Clear();
        for (UserListNode& node : nodes)
            CHECK(!node.IsConnected());
    }

    TEST(AddingALinkedNodeToAnotherList_MovesIt)
    {
        UserList first, second, filler;
        UserListNode node, other;
        first.AddUser(node);
        first.AddUser(other);
        second.AddUser(filler);
        second.AddUser(node);
        CHECK_EQUAL(1u, first.size());
        CHECK_EQUAL(0, other.GetIndex());
        CHECK(node.GetList() == &second);
        CHECK_EQUAL(1, node.GetIndex());
        CHECK(LinksAreConsistent(first));
        CHECK(LinksAreConsistent(second));

        node.Clear();
        CHECK(!node.IsConnected());
        CHECK_EQUAL(-1, node.GetIndex());
        CHECK_EQUAL(1u, second.size());
        first.Clear();
        second.Clear();
        CHECK(!other.IsConnected());
        CHECK_EQUAL(-1, other.GetIndex());
        CHECK_EQUAL(0u, filler.size());
    }

    TEST(RemoveIndex_OfTheLastEntryOnlyShrinks_OfAnotherMovesTheLast)
    {
        UserList list;
        UserListNode nodes[3];
        for (UserListNode& node : nodes)
            list.AddUser(node);
        // The removed entries' far ends are the caller's to reset; they are
        // left alone here and never used again.
        list.RemoveIndex(2);
        CHECK_EQUAL(2u, list.size());
        CHECK_EQUAL(0, nodes[0].GetIndex());
        CHECK_EQUAL(1, nodes[1].GetIndex());
        list.RemoveIndex(0);
        CHECK_EQUAL(1u, list.size());
        CHECK(list.GetEntry(0).other == &nodes[1]);
        CHECK_EQUAL(0, nodes[1].GetIndex());
        list.Clear();
        CHECK(!nodes[1].IsConnected());
    }

    TEST(Reserve_GrowsButNeverShrinks)
    {
        UserList list;
        list.Reserve(16);
        UserListNode node;
        list.AddUser(node);
        list.Reserve(2);
        CHECK_EQUAL(1u, list.size());
        list.Clear();
    }

    TEST_FIXTURE(ReceiverFixture, SendMessage_ReachesEveryLinkedTargetOnce)
    {
        MakeReceivers(5);
        source.SendMessage(gUserListTestMessage);
        for (UserListReceiver* receiver : receivers)
            CHECK_EQUAL(1, receiver->received);
    }

    TEST_FIXTURE(ReceiverFixture, SendMessage_WhenReceiversClearTheirOwnLinks_ServesEveryOtherOnce)
    {
        MakeReceivers(6);
        receivers[0]->action = UserListReceiver::kClearOwnList;
        receivers[3]->action = UserListReceiver::kClearOwnList;
        receivers[5]->action = UserListReceiver::kClearOwnList;
        source.SendMessage(gUserListTestMessage);
        for (UserListReceiver* receiver : receivers)
            CHECK_EQUAL(1, receiver->received);
        CHECK_EQUAL(3u, source.size());
        CHECK(LinksAreConsistent(source));
    }

    TEST_FIXTURE(ReceiverFixture, SendMessage_WhenAReceiverClearsTheSendingList_StopsAfterIt)
    {
        MakeReceivers(4);
        // Delivery runs from the last entry: receivers 3 and 2 are served.
        receivers[2]->action = UserListReceiver::kClearSender;
        source.SendMessage(gUserListTestMessage);
        CHECK_EQUAL(0, receivers[0]->received);
        CHECK_EQUAL(0, receivers[1]->received);
        CHECK_EQUAL(1, receivers[2]->received);
        CHECK_EQUAL(1, receivers[3]->received);
        CHECK_EQUAL(0u, source.size());
        for (UserListReceiver* receiver : receivers)
            CHECK_EQUAL(0u, receiver->links.size());
    }
}
