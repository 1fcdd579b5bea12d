#pragma once
// Test support: small stand-ins of the transfer functions for the colour,
// gradient, spherical-harmonics and box types' transfer routines. They offer
// what those routines use: Transfer(value, name), SetVersion, AddMetaFlag,
// IsVersionSmallerOrEqual, IsReading, ConvertEndianess and Align.

#include <stdint.h>
#include <string.h>
#include <string>
#include <type_traits>
#include <vector>

namespace transfer_test
{
    template<class T>
    const char* ScalarTypeName()
    {
        if (std::is_same<T, float>::value) return "float";
        if (std::is_same<T, int>::value) return "int";
        if (std::is_same<T, uint32_t>::value) return "unsigned int";
        if (std::is_same<T, uint16_t>::value) return "UInt16";
        if (std::is_same<T, uint8_t>::value) return "UInt8";
        return "?";
    }

    // One line per node: depth, name, type, meta flags and the version its
    // type declared, in the order of the transfer.
    class TreeRecorder
    {
    public:
        struct Node
        {
            int depth;
            std::string name;
            std::string type;
            int metaFlags;
            int version;
        };

        template<class T>
        void Transfer(T& value, const char* name, int metaFlags = 0)
        {
            m_Nodes.push_back(Node{ m_Depth, name, "", metaFlags, 1 });
            const size_t index = m_Nodes.size() - 1;
            if constexpr (std::is_arithmetic<T>::value)
            {
                m_Nodes[index].type = ScalarTypeName<T>();
            }
            else
            {
                m_Nodes[index].type = T::GetTypeString();
                const size_t saved = m_Current;
                m_Current = index;
                ++m_Depth;
                value.Transfer(*this);
                --m_Depth;
                m_Current = saved;
            }
        }

        // A type's root node is the one its Transfer was called for.
        void SetVersion(int version) { CurrentNode().version = version; }
        void AddMetaFlag(int flags) { CurrentNode().metaFlags |= flags; }
        bool IsVersionSmallerOrEqual(int) const { return false; }
        bool IsReading() const { return false; }
        bool ConvertEndianess() const { return false; }
        void Align() {}

        // The root value's own version and flags.
        template<class T>
        void TransferRoot(T& value)
        {
            m_Nodes.push_back(Node{ 0, "Base", T::GetTypeString(), 0, 1 });
            m_Current = 0;
            m_Depth = 1;
            value.Transfer(*this);
            m_Depth = 0;
        }

        std::vector<Node> m_Nodes;

    private:
        Node& CurrentNode() { return m_Nodes[m_Current]; }

        size_t m_Current = 0;
        int m_Depth = 0;
    };

    // Raw little-endian fields in transfer order; Align pads with zeros to
    // the next 4-byte boundary.
    class StreamWriter
    {
    public:
        template<class T>
        void Transfer(T& value, const char*, int = 0)
        {
            if constexpr (std::is_arithmetic<T>::value)
            {
                const size_t at = m_Bytes.size();
                m_Bytes.resize(at + sizeof(T));
                memcpy(&m_Bytes[at], &value, sizeof(T));
            }
            else
            {
                value.Transfer(*this);
            }
        }

        void SetVersion(int) {}
        void AddMetaFlag(int) {}
        bool IsVersionSmallerOrEqual(int) const { return false; }
        bool IsReading() const { return false; }
        bool ConvertEndianess() const { return false; }
        void Align() { m_Bytes.resize((m_Bytes.size() + 3) & ~size_t(3), 0); }

        std::vector<uint8_t> m_Bytes;
    };

    // Reads what StreamWriter wrote. storedVersion plays the version stored
    // with the data (the type-tree reader's view); reads past the end give
    // zeros.
    class StreamReader
    {
    public:
        explicit StreamReader(const std::vector<uint8_t>& bytes, int storedVersion = 2) : m_Bytes(bytes), m_StoredVersion(storedVersion) {}

        template<class T>
        void Transfer(T& value, const char*, int = 0)
        {
            if constexpr (std::is_arithmetic<T>::value)
            {
                T read = T();
                if (m_Position + sizeof(T) <= m_Bytes.size())
                    memcpy(&read, &m_Bytes[m_Position], sizeof(T));
                m_Position += sizeof(T);
                value = read;
            }
            else
            {
                value.Transfer(*this);
            }
        }

        void SetVersion(int) {}
        void AddMetaFlag(int) {}
        bool IsVersionSmallerOrEqual(int version) const { return m_StoredVersion <= version; }
        bool IsReading() const { return true; }
        bool ConvertEndianess() const { return false; }
        void Align() { m_Position = (m_Position + 3) & ~size_t(3); }

        size_t m_Position = 0;

    private:
        const std::vector<uint8_t>& m_Bytes;
        int m_StoredVersion;
    };
}
