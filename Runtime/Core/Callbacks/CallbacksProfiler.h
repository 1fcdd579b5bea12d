#pragma once
// Profiler samples around callback invocations. Each call site (a global
// array's invocation or a registrator's forwarding function) has its own
// cached marker, looked up by name on first use.

#include "Runtime/Profiler/Marker.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <atomic>

struct CallbacksProfilerTestAccess;

namespace profiling
{
    class CallbacksProfilerBase
    {
    public:
        // The marker of that name in category 20 ("PlayerLoop"), or null
        // when no profiler manager runs. The name is kept, not copied.
        static Marker* CreateDynamicSampler(const char* name);

        // Both do nothing for null.
        static void BeginSampleInternal(const Marker* marker);
        static void EndSampleInternal(const Marker* marker);

    protected:
        // One per call site. The tear-down pass clears it, so the next
        // invocation looks the marker up again.
        struct SamplerCache
        {
            SamplerCache();
            static void Cleanup(void* userData);

            // Two threads may fill it at once; both store the same marker.
            std::atomic<Marker*> marker;
            RegisterRuntimeInitializeAndCleanup cleanup;
        };

        static Marker* GetSampler(SamplerCache& cache, const char* name);
    };

    // Tag makes the cache unique: the array member's invoker or a registrator.
    template<typename Tag>
    class CallbacksProfiler : public CallbacksProfilerBase
    {
    public:
        explicit CallbacksProfiler(const char* name)
            : m_Marker(GetSampler(s_Cache, name))
        {
            BeginSampleInternal(m_Marker);
        }

        // Ends on the marker it began on, whatever the cache holds by now.
        ~CallbacksProfiler() { EndSampleInternal(m_Marker); }

        CallbacksProfiler(const CallbacksProfiler&) = delete;
        CallbacksProfiler& operator=(const CallbacksProfiler&) = delete;

    private:
        friend struct ::CallbacksProfilerTestAccess;

        const Marker* m_Marker;
        static SamplerCache s_Cache;
    };

    template<typename Tag>
    CallbacksProfilerBase::SamplerCache CallbacksProfiler<Tag>::s_Cache;

    // The forwarding function a registrator installs: calls Target inside a
    // sample named by Tag::s_SampleName.
    template<typename Tag, typename Function, Function Target>
    struct CallbackForward;

    template<typename Tag, typename Result, typename... Args, Result (*Target)(Args...)>
    struct CallbackForward<Tag, Result (*)(Args...), Target>
    {
        static Result Forward(Args... args)
        {
            CallbacksProfiler<Tag> sample(Tag::s_SampleName);
            return Target(args...);
        }
    };

    // Turns a qualified function name written in code ("Class::Function")
    // into its sample name ("Class.Function") at compile time.
    template<size_t N>
    struct CallbackSampleName
    {
        char text[N];

        constexpr explicit CallbackSampleName(const char (&qualifiedName)[N])
            : text()
        {
            size_t out = 0;
            for (size_t in = 0; in < N && qualifiedName[in] != '\0';)
            {
                if (qualifiedName[in] == ':' && in + 1 < N && qualifiedName[in + 1] == ':')
                {
                    text[out++] = '.';
                    in += 2;
                }
                else
                {
                    text[out++] = qualifiedName[in++];
                }
            }
        }
    };
}
