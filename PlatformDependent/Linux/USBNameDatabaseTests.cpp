#include "PlatformDependent/Linux/USBNameDatabase.h"

#include "PlatformDependent/Linux/NativeJoysticks.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>
#include <string>

namespace
{
    struct ParsedTables
    {
        USBNameTable vendors;
        USBNameTable products;
    };

    ParsedTables Parse(const std::string& text)
    {
        ParsedTables tables;
        ParseUSBIdsText(text.data(), text.size(), tables.vendors, tables.products);
        return tables;
    }

    // Points the process-wide database at one fixture file for a test.
    class USBNameDatabaseFixture
    {
    public:
        ~USBNameDatabaseFixture() { SetUSBNameDatabasePaths({}); }

        void UseDatabase(const std::string& text)
        {
            const std::string path = m_Folder.Join("usb.ids");
            WriteTextFile(path, text);
            SetUSBNameDatabasePaths({ core::string(m_Folder.Join("missing.ids").c_str()), core::string(path.c_str()) });
        }

        void RewriteDatabase(const std::string& text)
        {
            WriteTextFile(m_Folder.Join("usb.ids"), text);
        }

        void UseNoDatabase()
        {
            SetUSBNameDatabasePaths({ core::string(m_Folder.Join("missing.ids").c_str()) });
        }

    private:
        ScopedTemporaryFolder m_Folder;
    };

    // Vendor word at byte 4, product word at byte 8, version word at byte 12.
    void MakeGUID(unsigned char guid[kJoystickGUIDSize], unsigned vendor, unsigned product, unsigned version)
    {
        memset(guid, 0, kJoystickGUIDSize);
        guid[4] = vendor & 0xff;
        guid[5] = vendor >> 8;
        guid[8] = product & 0xff;
        guid[9] = product >> 8;
        guid[12] = version & 0xff;
        guid[13] = version >> 8;
    }
}

UNIT_TEST_SUITE(USBNameDatabase)
{
    TEST(Parse_VendorProductInterfaceAndCommentLines_GiveOneVendorAndOneProduct)
    {
        const ParsedTables tables = Parse("# List of USB ID's\n1234  Acme\n\t5678  Stick\n\t\t01  If\n");
        CHECK_EQUAL(1u, tables.vendors.size());
        CHECK_EQUAL(1u, tables.products.size());
        CHECK_EQUAL("Acme", tables.vendors.at("1234"));
        CHECK_EQUAL("Stick", tables.products.at("5678"));
    }

    TEST(Parse_ProductUnderTwoVendors_KeepsTheLaterName)
    {
        const ParsedTables tables = Parse("1234  Acme\n\t5678  Stick\nabcd  Other\n\t5678  Pad\n");
        CHECK_EQUAL(2u, tables.vendors.size());
        CHECK_EQUAL(1u, tables.products.size());
        CHECK_EQUAL("Pad", tables.products.at("5678"));
    }

    TEST(Parse_NameKeepsSingleBlanksAndTheRestOfTheLine)
    {
        const ParsedTables tables = Parse("045e  Microsoft Corp.\n\t028e  Xbox360 Controller  (wired)\nC 03  Human Interface Device");
        CHECK_EQUAL("Microsoft Corp.", tables.vendors.at("045e"));
        CHECK_EQUAL("Xbox360 Controller  (wired)", tables.products.at("028e"));
        // Later sections land under their own keys; no line feed at the end is fine.
        CHECK_EQUAL("Human Interface Device", tables.vendors.at("C 03"));
    }

    TEST(Parse_LinesWithoutAnIdOrWithoutDoubleBlank_AddNothing)
    {
        const ParsedTables tables = Parse("  no id\n\t  no product id\nnoblanks\n\t\n\n\n1 \nx\n\tab \n");
        CHECK_EQUAL(0u, tables.vendors.size());
        CHECK_EQUAL(0u, tables.products.size());
    }

    TEST(Parse_LineLongerThan4KiB_IsIgnoredAndTheNextLineStillRead)
    {
        const std::string longName(kUSBIdsMaxLineLength - 6 + 1, 'x');
        const std::string fitting(kUSBIdsMaxLineLength - 6, 'y');
        const ParsedTables tables = Parse("abcd  " + longName + "\nef01  " + fitting + "\n\t0001  Short\n");
        CHECK_EQUAL(1u, tables.vendors.size());
        CHECK(tables.vendors.count("abcd") == 0);
        CHECK_EQUAL(fitting.size(), tables.vendors.at("ef01").size());
        CHECK_EQUAL("Short", tables.products.at("0001"));
    }

    TEST(Parse_ReadsOnlyTheGivenBytes)
    {
        // The length ends the text inside the second line's name; a NUL byte
        // is kept as part of a name.
        const char text[] = "1234  Ac\0me\nabcd  Longer name";
        USBNameTable vendors, products;
        ParseUSBIdsText(text, sizeof(text) - 1 - 5, vendors, products);
        CHECK_EQUAL(std::string("Ac\0me", 5), std::string(vendors.at("1234").c_str(), vendors.at("1234").size()));
        CHECK_EQUAL("Longer", vendors.at("abcd"));
    }

    TEST_FIXTURE(USBNameDatabaseFixture, ParseInfoFromSDLGUID_LooksUpLowerCaseFourDigitKeys)
    {
        UseDatabase("045e  Microsoft Corp.\n\t028e  Xbox360 Controller\n");
        unsigned char guid[kJoystickGUIDSize];
        MakeGUID(guid, 0x045e, 0x028e, 0x0114);
        core::string vendor, product, version;
        CHECK(ParseInfoFromSDLGUID(guid, vendor, product, version));
        CHECK_EQUAL("Microsoft Corp.", vendor);
        CHECK_EQUAL("Xbox360 Controller", product);
        CHECK_EQUAL("276", version);
    }

    TEST_FIXTURE(USBNameDatabaseFixture, ParseInfoFromSDLGUID_VersionIsSignedAndUnknownIdsGiveEmptyNames)
    {
        UseDatabase("1234  Acme\n\t5678  Stick\nabcd  Other\n\t5678  Pad\n");
        struct Case { unsigned vendor, product, version; const char* vendorName; const char* productName; const char* versionText; };
        const Case cases[] = {
            { 0x1234, 0x5678, 0xffff, "Acme", "Pad", "-1" },
            { 0xabcd, 0x5678, 0x8000, "Other", "Pad", "-32768" },
            { 0x0001, 0x0002, 0x7fff, "", "", "32767" },
        };
        for (const Case& c : cases)
        {
            unsigned char guid[kJoystickGUIDSize];
            MakeGUID(guid, c.vendor, c.product, c.version);
            core::string vendor, product, version;
            CHECK(ParseInfoFromSDLGUID(guid, vendor, product, version));
            CHECK_EQUAL(c.vendorName, vendor);
            CHECK_EQUAL(c.productName, product);
            CHECK_EQUAL(c.versionText, version);
        }
    }

    TEST_FIXTURE(USBNameDatabaseFixture, ParseInfoFromSDLGUID_WithoutDatabase_FailsAndLeavesTheOutputs)
    {
        UseNoDatabase();
        unsigned char guid[kJoystickGUIDSize];
        MakeGUID(guid, 0x045e, 0x028e, 1);
        core::string vendor("mine"), product("own"), version("7");
        CHECK(!ParseInfoFromSDLGUID(guid, vendor, product, version));
        CHECK_EQUAL("mine", vendor);
        CHECK_EQUAL("own", product);
        CHECK_EQUAL("7", version);
    }

    TEST_FIXTURE(USBNameDatabaseFixture, ParseInfoFromSDLGUID_ReadsTheDatabaseOncePerRun)
    {
        UseDatabase("1234  Acme\n");
        unsigned char guid[kJoystickGUIDSize];
        MakeGUID(guid, 0x1234, 0x5678, 0);
        core::string vendor, product, version;
        CHECK(ParseInfoFromSDLGUID(guid, vendor, product, version));
        CHECK_EQUAL("Acme", vendor);
        CHECK_EQUAL("", product);
        RewriteDatabase("1234  Changed\n");
        CHECK(ParseInfoFromSDLGUID(guid, vendor, product, version));
        CHECK_EQUAL("Acme", vendor);
    }
}
