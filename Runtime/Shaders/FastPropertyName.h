#pragma once
// Shader property names interned into integer identifiers: one identifier
// per distinct name, handed out in first-use order, never reused. Main
// thread.

namespace Glintwork
{
    struct FastPropertyName
    {
        // -1 until initialised.
        int index = -1;

        FastPropertyName() {}
        explicit FastPropertyName(const char* name) { Init(name); }

        // Interns the UTF-8 name; a null name leaves the identifier -1.
        void Init(const char* name);
        bool IsValid() const { return index >= 0; }
    };
}
