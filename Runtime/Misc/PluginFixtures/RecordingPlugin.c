/* A native plug-in for the plug-in tests: every entry point the engine looks
   up, each reporting its call as a line to the sink the test installs. Built
   under several names (FIXTURE_NAME) so that tests can register more than
   one; FIXTURE_AUDIO_COUNT is the count of audio effect definitions it
   answers, whatever its list holds. */
#include <stdarg.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>

#define FIXTURE_EXPORT __attribute__((visibility("default")))

typedef void (*FixtureSink)(const char* line);

static FixtureSink s_Sink;
static int s_Definitions[2];
static void* s_DefinitionList[2] = { &s_Definitions[0], &s_Definitions[1] };

static void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));

static void Report(const char* format, ...)
{
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    if (s_Sink != NULL)
        s_Sink(line);
}

FIXTURE_EXPORT void FixturePluginSetSink(FixtureSink sink)
{
    s_Sink = sink;
}

FIXTURE_EXPORT void OzmarSetGraphicsDevice(void* device, int32_t renderer, int32_t event)
{
    Report("%s: set device %p renderer %d event %d", FIXTURE_NAME, device, (int)renderer, (int)event);
}

FIXTURE_EXPORT void OzmarRenderEvent(int32_t eventId)
{
    Report("%s: render event %d", FIXTURE_NAME, (int)eventId);
}

FIXTURE_EXPORT int32_t OzmarGetAudioEffectDefinitions(void*** definitions)
{
    Report("%s: audio effect definitions", FIXTURE_NAME);
    *definitions = s_DefinitionList;
    return FIXTURE_AUDIO_COUNT;
}

FIXTURE_EXPORT void OzmarPluginLoad(void* interfaces)
{
    Report("%s: load %p", FIXTURE_NAME, interfaces);
}

FIXTURE_EXPORT void OzmarPluginUnload(void)
{
    Report("%s: unload", FIXTURE_NAME);
}

FIXTURE_EXPORT void OzmarRenderingExtEvent(int32_t eventType, void* data)
{
    (void)data;
    Report("%s: rendering extension event %d", FIXTURE_NAME, (int)eventType);
}

FIXTURE_EXPORT bool OzmarRenderingExtQuery(int32_t query)
{
    Report("%s: rendering extension query %d", FIXTURE_NAME, (int)query);
    return false;
}

FIXTURE_EXPORT void OzmarShaderCompilerExtEvent(int32_t eventType, void* data)
{
    (void)data;
    Report("%s: shader compiler extension event %d", FIXTURE_NAME, (int)eventType);
}
