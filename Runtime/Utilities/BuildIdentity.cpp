#include "Runtime/Utilities/BuildIdentity.h"

// The build defines these for this file only (Runtime/Utilities/CMakeLists.txt).
#ifndef OZMAR_BUILD_BRANCH
#define OZMAR_BUILD_BRANCH "unknown"
#endif
#ifndef OZMAR_BUILD_VERSION
#define OZMAR_BUILD_VERSION "0.0.0"
#endif
#ifndef OZMAR_BUILD_REVISION
#define OZMAR_BUILD_REVISION "unknown"
#endif
#ifndef OZMAR_BUILD_NUMERIC_REVISION
#define OZMAR_BUILD_NUMERIC_REVISION 0
#endif
#ifndef OZMAR_BUILD_TIME
#define OZMAR_BUILD_TIME 0
#endif

const char* GetOzmarBuildBranchName()
{
    return OZMAR_BUILD_BRANCH;
}

const char* GetOzmarBuildVersion()
{
    return OZMAR_BUILD_VERSION;
}

const char* GetOzmarBuildFullVersion()
{
    return OZMAR_BUILD_VERSION " (" OZMAR_BUILD_REVISION ")";
}

const char* GetOzmarBuildFullVersionNoSpaces()
{
    return OZMAR_BUILD_VERSION "(" OZMAR_BUILD_REVISION ")";
}

uint32_t GetOzmarBuildTimeSinceEpoch()
{
    return uint32_t(OZMAR_BUILD_TIME);
}

uint32_t GetOzmarBuildNumericRevision()
{
    return uint32_t(OZMAR_BUILD_NUMERIC_REVISION);
}
