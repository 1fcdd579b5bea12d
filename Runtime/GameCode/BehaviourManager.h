#pragma once
// The three behaviour update managers: per execution order a bucket with an
// active list (walked by each pass) and a pending list (behaviours added
// since the last pass). Buckets are visited in ascending order; within a
// bucket behaviours run in the order they were added. A pass moves the
// nodes one at a time from an iteration list back to the active list before
// each call, so a behaviour that is removed during the pass (by itself or by
// another) is simply no longer on the iteration list, and one added during
// the pass waits on a pending list for the next one. Main thread only; a
// pass must not start another pass of the same manager.

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class BaseBehaviourManager
{
public:
    BaseBehaviourManager();
    virtual ~BaseBehaviourManager();

    // One pass over every added behaviour.
    virtual void Update() = 0;

    // At the end of the pending list of the order's bucket (moved there when
    // linked elsewhere).
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    // From whichever list holds it; nothing when unlinked.
    void RemoveBehaviour(BehaviourListNode& node);
    // Every bucket's pending behaviours to the end of its active list.
    void IntegrateLists();

    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

protected:
    typedef void (Behaviour::*UpdateMethod)();
    void CommonUpdate(UpdateMethod method);

private:
    typedef List<BehaviourListNode> BehaviourList;
    // Allocated once per order and kept to the manager's end, so a bucket
    // stays where it is while a pass adds new orders.
    struct Lists
    {
        BehaviourList active;
        BehaviourList pending;
    };
    struct Bucket
    {
        int executionOrder;
        Lists* lists;
    };

    // The first bucket whose order is not below executionOrder.
    size_t LowerBound(int executionOrder) const;

    dynamic_array<Bucket> m_Buckets; // sorted by order
};

class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Exist between Behaviour's class initialisation and clean-up.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();

namespace BehaviourManagers
{
    // Created and hung into their player-loop slots by Behaviour's class
    // initialisation; unhung and destroyed by its clean-up.
    void Create();
    void Destroy();
    bool Exist();
}
