#pragma once
// Test support only: the serialization fixtures with the engine value
// classes' internal calls registered, one EngineValueFields instance, the
// wrapper classes, and helpers over its collection fields.

#include "Modules/IMGUI/GUIStyleBindings.h"
#include "Modules/IMGUI/IMGUIModule.h"
#include "Modules/IMGUI/RectOffset.h"
#include "Modules/IMGUI/RectOffsetBindings.h"
#include "Runtime/Math/AnimationCurveBindings.h"
#include "Runtime/Math/GradientBindings.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingNativeValueWrapper.h"

#include <initializer_list>
#include <string>

namespace EngineValueFieldTesting
{
    inline void RegisterEngineValueBindings()
    {
        RegisterAnimationCurveBindings();
        RegisterGradientBindings();
        RegisterRectOffsetBindings();
        RegisterGUIStyleBindings();
    }

    // The bindings and the GUI module, for a fuzz target's set-up.
    inline void InstallEngineValueModules()
    {
        static IMGUIModule module;
        RegisterEngineValueBindings();
        SetIIMGUI(&module);
    }

    // "l,r,t,b"; "null" for no wrapper, "none" for a wrapper without a value.
    inline std::string OffsetOf(const ScriptingObjectPtr& wrapper)
    {
        if (wrapper.IsNull())
            return "null";
        const RectOffset* offset = GetNativeValueOfWrapper<RectOffset>(wrapper);
        if (offset == nullptr)
            return "none";
        return std::to_string(offset->left) + "," + std::to_string(offset->right) + "," + std::to_string(offset->top) + "," + std::to_string(offset->bottom);
    }

    // Installs the module for the scope.
    struct ScopedIMGUI
    {
        explicit ScopedIMGUI(IIMGUI* module) : previous(GetIIMGUI()) { SetIIMGUI(module); }
        ~ScopedIMGUI() { SetIIMGUI(previous); }
        IIMGUI* previous;
    };

    // A module whose style class is a fixture class.
    struct FixtureStyleModule : IIMGUI
    {
        ScriptingClassPtr styleClass = nullptr;
        ScriptingClassPtr GetGUIStyleScriptingClass() override { return styleClass; }
    };

    struct EngineValueFixture
    {
        EngineValueFixture()
            : loaded(scripts.loaded)
        {
            if (!loaded)
                return;
            RegisterEngineValueBindings();
            gradientClass = SerializationTesting::EngineClass("OzmarEngine", "Gradient");
            curveClass = SerializationTesting::EngineClass("OzmarEngine", "AnimationCurve");
            offsetClass = SerializationTesting::EngineClass("OzmarEngine", "RectOffset");
            styleClass = IMGUIModule().GetGUIStyleScriptingClass();
            object = SerializationTesting::NewInstance(SerializationTesting::FixtureClass("EngineValueFields"));
            loaded = gradientClass != nullptr && curveClass != nullptr && offsetClass != nullptr && styleClass != nullptr && !object.IsNull();
        }

        ScriptingArrayPtr Array(const char* name) const
        {
            return ScriptingArrayPtr(reinterpret_cast<MonoArray*>(SerializationTesting::ReadReferenceField(object, name).GetBackendPointer()));
        }

        ScriptingObjectPtr Element(const char* name, int32_t index) const
        {
            ScriptingArrayPtr array = Array(name);
            if (array.IsNull() || index >= scripting_array_length(array))
                return ScriptingObjectPtr();
            return ScriptingObjectPtr(*Scripting::GetScriptingArrayObjectElementImpl(array, index));
        }

        void SetArray(const char* name, ScriptingClassPtr elementClass, std::initializer_list<ScriptingObjectPtr> elements)
        {
            ScriptingArrayPtr array = scripting_array_new(elementClass, sizeof(void*), uint32_t(elements.size()));
            int32_t i = 0;
            for (const ScriptingObjectPtr& element : elements)
                Scripting::SetScriptingArrayObjectElementImpl(array, i++, element);
            SerializationTesting::WriteReferenceField(object, name, array.ToScriptingObject());
        }

        // The elements' insets, space-separated.
        std::string OffsetsText(const char* name) const
        {
            std::string text;
            ScriptingArrayPtr array = Array(name);
            for (intptr_t i = 0; !array.IsNull() && i < scripting_array_length(array); ++i)
                text += (i == 0 ? "" : " ") + OffsetOf(Element(name, int32_t(i)));
            return text;
        }

        SerializationTesting::ScopedSerializationScripts scripts;
        bool loaded;
        ScriptingClassPtr gradientClass = nullptr;
        ScriptingClassPtr curveClass = nullptr;
        ScriptingClassPtr offsetClass = nullptr;
        ScriptingClassPtr styleClass = nullptr;
        ScriptingObjectPtr object;
    };
}
