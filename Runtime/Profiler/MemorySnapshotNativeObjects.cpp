#include "Runtime/Profiler/MemorySnapshotNativeObjects.h"

#include "Runtime/BaseClasses/Object.h"

namespace MemorySnapshotProcess
{
    NativeObjectsSection::NativeObjectsSection(MemLabelId label)
        : instanceIDs(label)
        , persistentTypeIDs(label)
        , hideFlags(label)
        , isPersistent(label)
        , connectionFrom(label)
        , connectionTo(label)
    {
    }

    void NativeObjectsSection::Clear()
    {
        instanceIDs.resize_uninitialized(0);
        persistentTypeIDs.resize_uninitialized(0);
        hideFlags.resize_uninitialized(0);
        isPersistent.resize_uninitialized(0);
        connectionFrom.resize_uninitialized(0);
        connectionTo.resize_uninitialized(0);
        categories.clear();
    }

    NativeObjectWriterNew::NativeObjectWriterNew(MemLabelId label, NativeObjectsSection& section)
        : ObjectReferencesInfo(label)
        , m_Section(section)
        , m_ObjectCount(0)
        , m_CategoryCount(0)
    {
    }

    bool NativeObjectWriterNew::reportSize(uint32_t objectCount, uint32_t categoryCount)
    {
        m_ObjectCount = objectCount;
        m_CategoryCount = categoryCount;
        m_Section.instanceIDs.reserve(objectCount);
        m_Section.persistentTypeIDs.reserve(objectCount);
        m_Section.hideFlags.reserve(objectCount);
        m_Section.isPersistent.reserve(objectCount);
        return true;
    }

    bool NativeObjectWriterNew::reportObjectReferences(const ObjectRefInfo& info)
    {
        const uint32_t index = uint32_t(m_Section.instanceIDs.size());
        if (index >= m_ObjectCount || info.object == nullptr)
            return false;
        for (uint32_t i = 0; i < info.referenceCount; ++i)
        {
            if (info.references[i] >= m_ObjectCount)
                return false;
        }
        const Object& object = *info.object;
        m_Section.instanceIDs.push_back(object.GetInstanceID());
        m_Section.persistentTypeIDs.push_back(object.GetType()->GetPersistentTypeID());
        m_Section.hideFlags.push_back(uint32_t(object.GetHideFlags()));
        m_Section.isPersistent.push_back(object.IsPersistent() ? 1 : 0);
        for (uint32_t i = 0; i < info.referenceCount; ++i)
        {
            m_Section.connectionFrom.push_back(index);
            m_Section.connectionTo.push_back(info.references[i]);
        }
        return true;
    }

    bool NativeObjectWriterNew::reportAdditionalCategory(const AdditionalCategoryInfo& info)
    {
        if (m_Section.categories.size() >= m_CategoryCount || info.name == nullptr)
            return false;
        for (uint32_t i = 0; i < info.count; ++i)
        {
            if (info.indices[i] >= m_ObjectCount)
                return false;
        }
        NativeObjectsSection::Category category;
        category.name = info.name;
        category.indices.assign(info.indices, info.indices + info.count);
        m_Section.categories.push_back(std::move(category));
        return true;
    }

    bool NativeObjectWriterNew::Write(unsigned flags)
    {
        m_Section.Clear();
        m_ObjectCount = 0;
        m_CategoryCount = 0;
        if (!Calculate(flags))
            return false;
        return m_Section.instanceIDs.size() == m_ObjectCount && m_Section.categories.size() == m_CategoryCount;
    }
}
