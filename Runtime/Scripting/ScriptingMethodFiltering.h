#pragma once
// What a method lookup by name accepts besides the name and parameter count.

namespace ScriptingMethodFiltering
{
    enum MethodSearchFilter
    {
        kAnyMethod = 0,
        kInstanceMethodsOnly = 1, // rejects static methods
        kStaticMethodsOnly = 2, // rejects instance methods; with 1 nothing matches
        kNoArguments = 4,
        kThisClassOnly = 8, // base classes are not searched
    };

    inline bool FilterOnSignature(int filter)
    {
        return (filter & (kInstanceMethodsOnly | kStaticMethodsOnly | kNoArguments)) != 0;
    }

    inline bool MethodDescriptionMatchesSearchFilter(int filter, bool isInstance, int parameterCount)
    {
        if ((filter & kStaticMethodsOnly) != 0 && isInstance)
            return false;
        if ((filter & kInstanceMethodsOnly) != 0 && !isInstance)
            return false;
        if ((filter & kNoArguments) != 0)
            return parameterCount <= 0;
        return true;
    }
}
