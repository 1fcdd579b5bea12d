// The data-folder builder: descriptions, the serialized-file writer against
// the engine's reader and hand-written bytes, the fixture lint, and the
// executable run as a child process.
#include "Runtime/Testing/Testing.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"

#include <string>

UNIT_TEST_SUITE(DataFolderBuilder)
{
    TEST(Parse_MalformedText_IsRefusedWithItsPosition)
    {
        DataFolderDescription description;
        std::string error;
        CHECK(!ParseDataFolderDescription("{\n  \"files\": [\n", description, error));
        CHECK_EQUAL("line 3, column 1: Missing a comma or ']' after an array element.", error);
    }
}
