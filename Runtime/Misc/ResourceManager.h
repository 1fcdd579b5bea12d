#pragma once
// ResourceManager: the game's Resources catalogue, a global manager read
// from the global managers file. It maps lower-case resource paths to the
// assets stored under them (several assets may share a path) and keeps, for
// each such asset, the assets it needs, so that a load can read an asset
// together with everything it depends on.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsContainers.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <map>
#include <utility>
#include <vector>

// An ordered multimap streams like a map: its count, then its pairs in key
// order, with every duplicate kept.
template<class K, class V, class C, class A>
class SerializeTraits<std::multimap<K, V, C, A>> : public SerializeTraitsForContainer<std::multimap<K, V, C, A>>
{
public:
    typedef std::multimap<K, V, C, A> value_type;
    typedef std::pair<K, V> element_type;

    static const char* GetTypeString(const void* = nullptr) { return "map"; }
    static bool MightContainPPtr() { return SerializeTraits<K>::MightContainPPtr() || SerializeTraits<V>::MightContainPPtr(); }

    // Through a sequence of mutable pairs; a read (or a remapping that
    // stores its answers) rebuilds the map from it.
    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        std::vector<element_type> elements;
        if (!transfer.IsReading())
            elements.assign(data.begin(), data.end());
        transfer.TransferSTLStyleArray(elements, kNoTransferFlags);
        if (transfer.IsReading() || (transfer.IsRemapPPtrTransfer() && transfer.IsReadingPPtr()))
        {
            data.clear();
            for (element_type& element : elements)
                data.insert(std::move(element));
        }
    }
};

class ResourceManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(ResourceManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()
public:
    struct Dependency
    {
        DECLARE_SERIALIZE(ResourceManager_Dependency)

        Dependency()
            : m_Dependencies(kMemResource)
        {
        }

        PPtr<Object> m_Object;
        dynamic_array<PPtr<Object> > m_Dependencies;

        // By the object's instance identifier.
        struct Sorter
        {
            bool operator()(const Dependency& a, const Dependency& b) const { return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID(); }
        };
    };

    typedef std::multimap<core::string, PPtr<Object> > Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    ResourceManager(MemLabelId label, ObjectCreationMode mode);
    ~ResourceManager() override { ThreadedCleanup(); }

    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    // Every entry, in path order.
    Range GetAll() const { return Range(m_Container.begin(), m_Container.end()); }
    // The entries stored under the path with A to Z lower-cased; no prefix match.
    Range GetPathRange(const core::string& path) const;

    // Loads the resource's dependency closure (scripts of it first), not the
    // resource itself.
    void PreloadDependencies(int instanceID);
    // Appends the resource and its dependency closure, depth first, each
    // identifier once (identifiers already in the array stay and are not
    // followed again).
    void FindDependencies(int instanceID, dynamic_array<int>& inOut) const;

    // The dependency record of the object; null when it has none.
    const Dependency* FindDependency(int instanceID) const;

    // Whether the catalogue's assets may have changed in place: raised at
    // construction and again by asset hot reload; nothing lowers it.
    void MarkAssetsChanged() { m_AssetsChanged = true; }
    bool GetAssetsChanged() const { return m_AssetsChanged; }

    // Test support and tools: entries and records as a read would leave them.
    void AddEntry(const core::string& path, PPtr<Object> object) { m_Container.insert(std::make_pair(path, object)); }
    void SetDependencies(const dynamic_array<Dependency>& dependencies);
    const dynamic_array<Dependency>& GetDependentAssets() const { return m_DependentAssets; }

private:
    void ThreadedCleanup() {}
    void SortDependencies();

    dynamic_array<Dependency> m_DependentAssets;
    Container m_Container;
    bool m_AssetsChanged;
};

ResourceManager& GetResourceManager();
ResourceManager* GetResourceManagerPtr();

namespace ResourceManagerClasses
{
    void RegisterClasses();
}

template<class TransferFunction>
void ResourceManager::Dependency::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Object);
    TRANSFER(m_Dependencies);
}
