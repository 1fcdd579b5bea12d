// A recording stand-in for the managed runtime library, for tests: every
// entry point of MonoFunctions.def records its call (the name and its text
// arguments) and answers a distinct dummy handle or number, or zero for the
// names the test lists. It runs nothing, except that the write barrier
// stores. The build leaves chosen entry
// points out of a variant's exports to make incomplete runtimes.
//
// The test reads and resets the record through fakemono_log and
// fakemono_reset (dlsym on the same handle).

#include "Runtime/Mono/MonoTypes.h"

#include <stdint.h>
#include <string.h>

#include <string>
#include <type_traits>

namespace
{
    std::string gLog;
    std::string gNullNames; // ",name,name,"

    bool AnswersNull(const char* name)
    {
        return gNullNames.find(std::string(",") + name + ",") != std::string::npos;
    }

    void AppendArgument(const char* text)
    {
        gLog += text != nullptr ? std::string("\"") + text + "\"" : std::string("null");
    }

    void AppendArgument(char* text)
    {
        AppendArgument(static_cast<const char*>(text));
    }

    template<typename T>
    void AppendArgument(const T&)
    {
        gLog += "_";
    }

    // name(arg, arg): texts quoted, everything else as "_".
    struct Recorder
    {
        const char* name;

        template<typename... Arguments>
        void operator()(const Arguments&... arguments) const
        {
            gLog += name;
            gLog += "(";
            bool first = true;
            ((gLog += first ? "" : ", ", first = false, AppendArgument(arguments)), ...);
            gLog += ")\n";
        }
    };

    // The one behaviour the stand-in has: a barrier store is a store, as in
    // the runtime, so native holders of references keep what they are given.
    struct SideEffect
    {
        const char* name;

        void operator()(MonoObject*, void* slot, MonoObject* value) const
        {
            if (strcmp(name, "mono_gc_wbarrier_set_field") == 0)
                *static_cast<MonoObject**>(slot) = value;
        }

        template<typename... Arguments>
        void operator()(const Arguments&...) const
        {
        }
    };

    template<typename Result>
    Result Answer(const char* name, int row)
    {
        if constexpr (std::is_void<Result>::value)
            return;
        else
        {
            if (AnswersNull(name))
                return Result();
            if constexpr (std::is_pointer<Result>::value)
                return reinterpret_cast<Result>(uintptr_t(0x100000 + 16 * row));
            else
                return Result(row + 1);
        }
    }
}

extern "C" {

__attribute__((visibility("default"))) const char* fakemono_log()
{
    return gLog.c_str();
}

// Clears the record; the comma-separated names answer zero from now on.
__attribute__((visibility("default"))) void fakemono_reset(const char* nullNames)
{
    gLog.clear();
    gNullNames = std::string(",") + (nullNames != nullptr ? nullNames : "") + ",";
}

#define MONO_FUNCTION(name, requirement, returnType, parameters, arguments, family) \
    __attribute__((visibility("default"))) returnType name parameters                \
    {                                                                                \
        Recorder{ #name } arguments;                                                 \
        SideEffect{ #name } arguments;                                               \
        return Answer<returnType>(#name, __COUNTER__);                               \
    }
#include "Runtime/Mono/MonoFunctions.def"
#undef MONO_FUNCTION
}
