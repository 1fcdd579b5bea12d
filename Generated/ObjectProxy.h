#pragma once
// How generated proxies take an engine object's managed wrapper: the
// reference, null for none.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

namespace Scripting
{
namespace OzmarEngine
{
    class ObjectProxy
    {
    public:
        ObjectProxy() {}
        ObjectProxy(ScriptingObjectPtr object)
            : m_Object(object)
        {
        }

        ScriptingObjectPtr GetScriptingObject() const { return m_Object; }

    private:
        ScriptingObjectPtr m_Object;
    };
}
}
