#pragma once
// The marshaller of a managed structure passed by reference to a binding:
// the native function fills a native structure, which is copied into the
// managed one when the binding ends, once the binding has said that the
// native structure holds valid content. Structures without engine-object
// fields of one layout on both sides are copied as they are; a structure
// with such fields specialises OutStructureCopy. On the internal call's
// thread; never shared.

#include <string.h>

#include <type_traits>

namespace Marshalling
{
    template<class TManaged, class TNative>
    struct OutStructureCopy
    {
        static_assert(sizeof(TManaged) == sizeof(TNative) && std::is_trivially_copyable<TNative>::value,
            "plain structures of one layout; others specialise the copy");

        static void ToNative(const TManaged& managed, TNative& native) { memcpy(static_cast<void*>(&native), &managed, sizeof(TNative)); }
        static void ToManaged(const TNative& native, TManaged& managed) { memcpy(static_cast<void*>(&managed), &native, sizeof(TNative)); }
    };

    template<class TManaged, class TNative>
    class OutMarshaller
    {
    public:
        explicit OutMarshaller(TManaged* managed)
            : m_Managed(managed)
            , m_Native()
            , m_CopyBack(false)
        {
        }

        ~OutMarshaller()
        {
            if (m_Managed != nullptr && m_CopyBack)
                OutStructureCopy<TManaged, TNative>::ToManaged(m_Native, *m_Managed);
        }

        // For in-out structures: the managed structure read in first.
        void ReadManaged()
        {
            if (m_Managed != nullptr)
                OutStructureCopy<TManaged, TNative>::ToNative(*m_Managed, m_Native);
        }

        TNative& GetNative() { return m_Native; }
        // Set once the native structure holds what the managed one must get.
        void SetCopyBack(bool copyBack) { m_CopyBack = copyBack; }

        OutMarshaller(const OutMarshaller&) = delete;
        OutMarshaller& operator=(const OutMarshaller&) = delete;

    private:
        TManaged* m_Managed;
        TNative m_Native;
        bool m_CopyBack;
    };
}
