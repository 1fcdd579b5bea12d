#include "Runtime/Utilities/LinkedList.h"

#include "Runtime/Testing/Testing.h"

// What the Utility suite's list test leaves out: nodes leave a list that is
// cleared or destroyed, and a list given itself stays as it was.
UNIT_TEST_SUITE(LinkedList)
{
    struct Node : public ListElement
    {
    };

    TEST(ClearAndDestruction_UnlinkEveryNode)
    {
        Node nodes[4];
        {
            List<Node> cleared;
            List<Node> destroyed;
            cleared.push_back(nodes[0]);
            cleared.push_back(nodes[1]);
            destroyed.push_back(nodes[2]);
            destroyed.push_back(nodes[3]);
            cleared.clear();
            CHECK(cleared.empty());
            CHECK(!nodes[0].IsInList() && nodes[0].GetNext() == nullptr);
            CHECK(!nodes[1].IsInList() && nodes[1].GetNext() == nullptr);
            CHECK(nodes[2].IsInList());
        }
        CHECK(!nodes[2].IsInList() && nodes[2].GetNext() == nullptr);
        CHECK(!nodes[3].IsInList() && nodes[3].GetNext() == nullptr);
    }

    TEST(SwapAndAppendWithItself_ChangeNothing)
    {
        Node nodes[2];
        List<Node> list;
        list.push_back(nodes[0]);
        list.push_back(nodes[1]);
        list.swap(list);
        list.append(list);
        CHECK_EQUAL(2u, list.size());
        CHECK(&*list.begin() == &nodes[0]);
        CHECK(&*--list.end() == &nodes[1]);
        list.clear();
    }
}
