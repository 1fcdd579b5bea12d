#pragma once
// How each blittable value type travels under the streamed, type-tree-driven
// and type-tree-generating transfer functions: its type name, its
// components and their names, and the single-value transfers the field,
// array and fixed-buffer executors share. Internal to the executors.

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/BoundsInt.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Math/VectorTransferMetaFlag.h"
#include "Runtime/Misc/BitField.h"
#include "Runtime/Serialize/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/PropertyName.h"

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

namespace BlittableElement
{
    // How a value type is transferred:
    //   kPrimitive  one number;
    //   kFlat       a struct of equal 4-byte members in memory order, each
    //               its own node;
    //   kPair       two kFlat halves (the bounds types);
    //   kOwn        the type's own Transfer routine.
    enum class Shape
    {
        kPrimitive,
        kFlat,
        kPair,
        kOwn
    };

    template<class T>
    struct BlittableLayout;

    struct PrimitiveLayout
    {
        static constexpr Shape kShape = Shape::kPrimitive;
    };

    template<> struct BlittableLayout<int32_t> : PrimitiveLayout { static constexpr const char* kTypeName = "int"; };
    template<> struct BlittableLayout<uint32_t> : PrimitiveLayout { static constexpr const char* kTypeName = "unsigned int"; };
    template<> struct BlittableLayout<int16_t> : PrimitiveLayout { static constexpr const char* kTypeName = "SInt16"; };
    template<> struct BlittableLayout<uint16_t> : PrimitiveLayout { static constexpr const char* kTypeName = "UInt16"; };
    template<> struct BlittableLayout<int8_t> : PrimitiveLayout { static constexpr const char* kTypeName = "SInt8"; };
    template<> struct BlittableLayout<uint8_t> : PrimitiveLayout { static constexpr const char* kTypeName = "UInt8"; };
    template<> struct BlittableLayout<int64_t> : PrimitiveLayout { static constexpr const char* kTypeName = "SInt64"; };
    template<> struct BlittableLayout<uint64_t> : PrimitiveLayout { static constexpr const char* kTypeName = "UInt64"; };
    template<> struct BlittableLayout<float> : PrimitiveLayout { static constexpr const char* kTypeName = "float"; };
    template<> struct BlittableLayout<double> : PrimitiveLayout { static constexpr const char* kTypeName = "double"; };

    // Members all of type Member; the names in memory order.
    template<class Member, int memberCount>
    struct FlatLayout
    {
        static constexpr Shape kShape = Shape::kFlat;
        typedef Member MemberType;
        static constexpr int kMemberCount = memberCount;
        static constexpr int kVersion = 0; // 0: the type declares none
        static constexpr uint32_t kNodeFlags = 0; // ORed into the field's node
        static constexpr uint32_t kMemberMetaFlags = 0;
        // A reader that byte-swaps the word swaps it back, so the bytes keep
        // their stored order.
        static constexpr bool kKeepsStoredByteOrder = false;
    };

    struct XY { static constexpr const char* kNames[2] = { "x", "y" }; };
    struct XYZ { static constexpr const char* kNames[3] = { "x", "y", "z" }; };
    struct XYZW { static constexpr const char* kNames[4] = { "x", "y", "z", "w" }; };
    struct RectNames { static constexpr const char* kNames[4] = { "x", "y", "width", "height" }; };

    template<> struct BlittableLayout<Vector2f> : FlatLayout<float, 2>, XY
    {
        static constexpr const char* kTypeName = "Vector2f";
        static constexpr uint32_t kNodeFlags = kVectorTransferMetaFlag;
    };
    template<> struct BlittableLayout<Vector3f> : FlatLayout<float, 3>, XYZ
    {
        static constexpr const char* kTypeName = "Vector3f";
        static constexpr uint32_t kNodeFlags = kVectorTransferMetaFlag;
    };
    template<> struct BlittableLayout<Vector4f> : FlatLayout<float, 4>, XYZW
    {
        static constexpr const char* kTypeName = "Vector4f";
        static constexpr uint32_t kNodeFlags = kVectorTransferMetaFlag;
    };
    template<> struct BlittableLayout<Quaternionf> : FlatLayout<float, 4>, XYZW
    {
        static constexpr const char* kTypeName = "Quaternionf";
        static constexpr uint32_t kNodeFlags = kVectorTransferMetaFlag;
    };
    template<> struct BlittableLayout<math::int2_storage> : FlatLayout<int32_t, 2>, XY
    {
        static constexpr const char* kTypeName = "int2_storage";
        static constexpr uint32_t kNodeFlags = kVectorTransferMetaFlag;
    };
    template<> struct BlittableLayout<math::int3_storage> : FlatLayout<int32_t, 3>, XYZ
    {
        static constexpr const char* kTypeName = "int3_storage";
        static constexpr uint32_t kNodeFlags = kVectorTransferMetaFlag;
    };
    template<> struct BlittableLayout<RectT<float>> : FlatLayout<float, 4>, RectNames
    {
        static constexpr const char* kTypeName = "Rectf";
        static constexpr int kVersion = 2;
    };
    template<> struct BlittableLayout<RectT<int>> : FlatLayout<int32_t, 4>, RectNames
    {
        static constexpr const char* kTypeName = "RectInt";
    };
    // The four channel bytes as one word, r in its lowest byte.
    template<> struct BlittableLayout<ColorRGBA32> : FlatLayout<uint32_t, 1>
    {
        static constexpr const char* kTypeName = "ColorRGBA";
        static constexpr const char* kNames[1] = { "rgba" };
        static constexpr int kVersion = 2;
        static constexpr uint32_t kMemberMetaFlags = 1;
        static constexpr bool kKeepsStoredByteOrder = true;
    };

    template<class Half>
    struct PairLayout
    {
        static constexpr Shape kShape = Shape::kPair;
        typedef Half HalfType;
    };
    template<> struct BlittableLayout<AABB> : PairLayout<Vector3f>
    {
        static constexpr const char* kTypeName = "AABB";
        static constexpr const char* kNames[2] = { "m_Center", "m_Extent" };
    };
    template<> struct BlittableLayout<BoundsInt> : PairLayout<math::int3_storage>
    {
        static constexpr const char* kTypeName = "BoundsInt";
        static constexpr const char* kNames[2] = { "m_Position", "m_Size" };
    };

    template<class T>
    struct OwnLayout
    {
        static constexpr Shape kShape = Shape::kOwn;
        static const char* TypeName() { return T::GetTypeString(); }
    };
    template<> struct BlittableLayout<ColorRGBAf> : OwnLayout<ColorRGBAf> {};
    template<> struct BlittableLayout<Matrix4x4f> : OwnLayout<Matrix4x4f> {};
    template<> struct BlittableLayout<BitField> : OwnLayout<BitField> {};
    template<> struct BlittableLayout<PropertyName> : OwnLayout<PropertyName> {};
    template<> struct BlittableLayout<SphericalHarmonicsL2> : OwnLayout<SphericalHarmonicsL2> {};

    // The managed values must have exactly these bytes.
    static_assert(sizeof(Vector2f) == 8 && sizeof(Vector3f) == 12 && sizeof(Vector4f) == 16 && sizeof(Quaternionf) == 16, "vector layout");
    static_assert(sizeof(ColorRGBAf) == 16 && sizeof(ColorRGBA32) == 4, "colour layout");
    static_assert(sizeof(RectT<float>) == 16 && sizeof(RectT<int>) == 16, "rectangle layout");
    static_assert(sizeof(AABB) == 24 && sizeof(BoundsInt) == 24, "bounds layout");
    static_assert(sizeof(math::int2_storage) == 8 && sizeof(math::int3_storage) == 12, "integer vector layout");
    static_assert(sizeof(Matrix4x4f) == 64 && sizeof(SphericalHarmonicsL2) == 108, "matrix layout");
    static_assert(sizeof(BitField) == 4 && sizeof(PropertyName) == 4, "mask and name layout");

    template<class T>
    constexpr bool AlignsAfter() { return sizeof(T) <= 2; }

    template<class Layout>
    typename Layout::MemberType* Members(char* address)
    {
        return reinterpret_cast<typename Layout::MemberType*>(address);
    }

    // Streamed forms: the members' bytes one after another, no names.
    template<class T, class Stream>
    void TransferStreamed(Stream& stream, char* address)
    {
        typedef BlittableLayout<T> Layout;
        if constexpr (Layout::kShape == Shape::kPrimitive)
        {
            stream.TransferBasicData(*reinterpret_cast<T*>(address));
            if constexpr (AlignsAfter<T>())
                stream.Align();
        }
        else if constexpr (Layout::kShape == Shape::kFlat)
        {
            typename Layout::MemberType* members = Members<Layout>(address);
            for (int i = 0; i < Layout::kMemberCount; ++i)
                stream.TransferBasicData(members[i]);
        }
        else if constexpr (Layout::kShape == Shape::kPair)
        {
            typedef typename Layout::HalfType Half;
            TransferStreamed<Half>(stream, address);
            TransferStreamed<Half>(stream, address + sizeof(Half));
        }
        else
        {
            reinterpret_cast<T*>(address)->Transfer(stream);
        }
    }

    // One number by name: read in place when the stored type matches,
    // through the stored pair's converter otherwise. True when a value was
    // delivered; an absent field or a missing converter leaves the bytes.
    template<class Value>
    bool SafeReadNumber(SafeBinaryRead& reader, Value& value, const char* name, const char* typeName)
    {
        ConversionFunction* converter = nullptr;
        const int result = reader.BeginTransfer(name, typeName, &converter, false);
        if (result == SafeBinaryRead::kNotFound)
            return false;
        bool delivered = false;
        if (result > 0)
        {
            SerializeTraits<Value>::Transfer(value, reader);
            delivered = true;
        }
        else if (converter != nullptr)
        {
            delivered = converter(&value, reader);
        }
        reader.EndTransfer();
        return delivered;
    }

    // The members of the open level, by name.
    template<class Layout>
    void SafeReadFlatMembers(SafeBinaryRead& reader, char* address)
    {
        typedef typename Layout::MemberType Member;
        if constexpr (Layout::kVersion != 0)
            reader.SetVersion(Layout::kVersion);
        Member* members = Members<Layout>(address);
        for (int i = 0; i < Layout::kMemberCount; ++i)
        {
            const bool delivered = SafeReadNumber(reader, members[i], Layout::kNames[i], SerializeTraits<Member>::GetTypeString());
            // Only a delivered word is swapped back: an absent one keeps its bytes.
            if constexpr (Layout::kKeepsStoredByteOrder)
                if (delivered && reader.ConvertEndianess())
                    SwapEndianBytes(members[i]);
        }
    }

    template<class Layout>
    void SafeReadFlat(SafeBinaryRead& reader, char* address, const char* name)
    {
        if (reader.BeginTransfer(name, Layout::kTypeName, nullptr, true) == SafeBinaryRead::kNotFound)
            return;
        SafeReadFlatMembers<Layout>(reader, address);
        reader.EndTransfer();
    }

    // The components of a value type whose level is open (a field or an
    // array element): by name, with conversion, in the order of the type.
    template<class T>
    void SafeReadMembers(SafeBinaryRead& reader, char* address)
    {
        typedef BlittableLayout<T> Layout;
        static_assert(Layout::kShape != Shape::kPrimitive, "a number has no components");
        if constexpr (Layout::kShape == Shape::kFlat)
        {
            SafeReadFlatMembers<Layout>(reader, address);
        }
        else if constexpr (Layout::kShape == Shape::kPair)
        {
            typedef typename Layout::HalfType Half;
            SafeReadFlat<BlittableLayout<Half>>(reader, address, Layout::kNames[0]);
            SafeReadFlat<BlittableLayout<Half>>(reader, address + sizeof(Half), Layout::kNames[1]);
        }
        else
        {
            SerializeTraits<T>::Transfer(*reinterpret_cast<T*>(address), reader);
        }
    }

    template<class T>
    void TransferSafe(SafeBinaryRead& reader, char* address, const char* name)
    {
        typedef BlittableLayout<T> Layout;
        if constexpr (Layout::kShape == Shape::kPrimitive)
        {
            SafeReadNumber(reader, *reinterpret_cast<T*>(address), name, Layout::kTypeName);
        }
        else if constexpr (Layout::kShape == Shape::kFlat)
        {
            SafeReadFlat<Layout>(reader, address, name);
        }
        else if constexpr (Layout::kShape == Shape::kPair)
        {
            if (reader.BeginTransfer(name, Layout::kTypeName, nullptr, true) == SafeBinaryRead::kNotFound)
                return;
            SafeReadMembers<T>(reader, address);
            reader.EndTransfer();
        }
        else
        {
            reader.TransferWithTypeString(*reinterpret_cast<T*>(address), name, Layout::TypeName());
        }
    }

    template<class Layout>
    void GenerateFlat(GenerateTypeTreeTransfer& transfer, char* address, const char* name, TransferMetaFlags metaFlags)
    {
        typedef typename Layout::MemberType Member;
        transfer.BeginTransfer(name, Layout::kTypeName, address, metaFlags);
        if constexpr (Layout::kNodeFlags != 0)
            transfer.AddMetaFlag(Layout::kNodeFlags);
        if constexpr (Layout::kVersion != 0)
            transfer.SetVersion(Layout::kVersion);
        Member* members = Members<Layout>(address);
        for (int i = 0; i < Layout::kMemberCount; ++i)
            transfer.TransferWithTypeString(members[i], Layout::kNames[i], SerializeTraits<Member>::GetTypeString(), TransferMetaFlags(Layout::kMemberMetaFlags));
        transfer.EndTransfer();
    }

    template<class T>
    void TransferTypeTree(GenerateTypeTreeTransfer& transfer, char* address, const char* name, TransferMetaFlags metaFlags)
    {
        typedef BlittableLayout<T> Layout;
        if constexpr (Layout::kShape == Shape::kPrimitive)
        {
            transfer.TransferWithTypeString(*reinterpret_cast<T*>(address), name, Layout::kTypeName, metaFlags);
            if constexpr (AlignsAfter<T>())
                transfer.Align();
        }
        else if constexpr (Layout::kShape == Shape::kFlat)
        {
            GenerateFlat<Layout>(transfer, address, name, metaFlags);
        }
        else if constexpr (Layout::kShape == Shape::kPair)
        {
            typedef typename Layout::HalfType Half;
            transfer.BeginTransfer(name, Layout::kTypeName, address, metaFlags);
            GenerateFlat<BlittableLayout<Half>>(transfer, address, Layout::kNames[0], kNoTransferFlags);
            GenerateFlat<BlittableLayout<Half>>(transfer, address + sizeof(Half), Layout::kNames[1], kNoTransferFlags);
            transfer.EndTransfer();
        }
        else
        {
            transfer.TransferWithTypeString(*reinterpret_cast<T*>(address), name, Layout::TypeName(), metaFlags);
        }
    }

    template<class T>
    constexpr bool IsPrimitive() { return BlittableLayout<T>::kShape == Shape::kPrimitive; }

    template<class T>
    const char* TypeName()
    {
        if constexpr (BlittableLayout<T>::kShape == Shape::kOwn)
            return BlittableLayout<T>::TypeName();
        else
            return BlittableLayout<T>::kTypeName;
    }

    // Whether a value's streamed form is its bytes as they lie in memory, so
    // that a run of values streams as one block. Not so for the matrix
    // (stored by column, streamed by row) and the property name (padded).
    template<class T>
    constexpr bool StreamsAsMemory()
    {
        return !std::is_same<T, Matrix4x4f>::value && !std::is_same<T, PropertyName>::value;
    }

    // The element node "data" of an array of T. A number is its node alone:
    // the array, not the element, pads after a run of small numbers.
    template<class T>
    void GenerateArrayElement(GenerateTypeTreeTransfer& transfer, char* address)
    {
        if constexpr (IsPrimitive<T>())
            transfer.TransferWithTypeString(*reinterpret_cast<T*>(address), "data", BlittableLayout<T>::kTypeName, kNoTransferFlags);
        else
            TransferTypeTree<T>(transfer, address, "data", kNoTransferFlags);
    }
}
