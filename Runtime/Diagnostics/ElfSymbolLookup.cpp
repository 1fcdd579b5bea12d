#include "Runtime/Diagnostics/ElfSymbolLookup.h"

#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

namespace
{
    bool ReadAt(int file, void* buffer, size_t size, uint64_t offset)
    {
        size_t done = 0;
        while (done < size)
        {
            const ssize_t count = pread(file, static_cast<char*>(buffer) + done, size - done, off_t(offset + done));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            done += size_t(count);
        }
        return true;
    }

    bool ReadSection(int file, const Elf64_Ehdr& header, unsigned index, Elf64_Shdr& section)
    {
        return index < header.e_shnum && ReadAt(file, &section, sizeof(section), header.e_shoff + uint64_t(index) * sizeof(Elf64_Shdr));
    }

    // The section of the given type with the lowest index, or false.
    bool FindSection(int file, const Elf64_Ehdr& header, uint32_t type, Elf64_Shdr& section)
    {
        for (unsigned i = 0; i < header.e_shnum; ++i)
        {
            if (ReadSection(file, header, i, section) && section.sh_type == type)
                return true;
        }
        return false;
    }

    struct Match
    {
        bool found = false;
        uint32_t name = 0;
        uint64_t start = 0;
    };

    // The function symbol whose range holds target; among several the one
    // that starts last (the innermost).
    Match FindFunction(int file, const Elf64_Shdr& symbols, uint64_t target)
    {
        Match match;
        if (symbols.sh_entsize != sizeof(Elf64_Sym))
            return match;
        const uint64_t count = symbols.sh_size / sizeof(Elf64_Sym);
        Elf64_Sym chunk[128];
        for (uint64_t first = 0; first < count; first += 128)
        {
            const uint64_t inChunk = count - first < 128 ? count - first : 128;
            if (!ReadAt(file, chunk, size_t(inChunk) * sizeof(Elf64_Sym), symbols.sh_offset + first * sizeof(Elf64_Sym)))
                return match;
            for (uint64_t i = 0; i < inChunk; ++i)
            {
                const Elf64_Sym& symbol = chunk[i];
                if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_value == 0 || symbol.st_shndx == SHN_UNDEF)
                    continue;
                const bool holds = symbol.st_size != 0 ? target >= symbol.st_value && target - symbol.st_value < symbol.st_size : target == symbol.st_value;
                if (holds && (!match.found || symbol.st_value > match.start))
                {
                    match.found = true;
                    match.name = symbol.st_name;
                    match.start = symbol.st_value;
                }
            }
        }
        return match;
    }

    bool LookUpInFile(const char* path, uint64_t target, char* name, size_t size)
    {
        const int file = open(path, O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return false;
        bool named = false;
        Elf64_Ehdr header;
        if (ReadAt(file, &header, sizeof(header), 0) && memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64
            && header.e_shentsize == sizeof(Elf64_Shdr))
        {
            const uint32_t kTypes[2] = { SHT_SYMTAB, SHT_DYNSYM };
            for (uint32_t type : kTypes)
            {
                Elf64_Shdr symbols;
                Elf64_Shdr strings;
                if (!FindSection(file, header, type, symbols) || !ReadSection(file, header, symbols.sh_link, strings))
                    continue;
                const Match match = FindFunction(file, symbols, target);
                if (!match.found || match.name >= strings.sh_size)
                    continue;
                // The name ends at its terminator or at the end of the table.
                uint64_t available = strings.sh_size - match.name;
                const size_t length = available < size - 1 ? size_t(available) : size - 1;
                if (!ReadAt(file, name, length, strings.sh_offset + match.name))
                    continue;
                name[length] = '\0';
                named = name[0] != '\0';
                if (named)
                    break;
            }
        }
        close(file);
        return named;
    }
}

bool LookUpElfFunctionName(const void* address, char* name, size_t size)
{
    if (name == nullptr || size < 2)
        return false;
    dl_find_object object;
    if (_dl_find_object(const_cast<void*>(address), &object) != 0 || object.dlfo_link_map == nullptr)
        return false;
    const link_map* map = object.dlfo_link_map;
    // The main program's entry has no name.
    const char* path = map->l_name != nullptr && map->l_name[0] != '\0' ? map->l_name : "/proc/self/exe";
    return LookUpInFile(path, uint64_t(reinterpret_cast<uintptr_t>(address)) - uint64_t(map->l_addr), name, size);
}
