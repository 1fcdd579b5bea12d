#pragma once
// The system's USB id database (usb.ids): vendor and product names by their
// hexadecimal ids. Product ids are kept alone, not combined with the vendor,
// so an id listed under several vendors keeps its last name in the file.

#include "Runtime/Core/Containers/String.h"

#include <map>
#include <stddef.h>
#include <vector>

typedef std::map<core::string, core::string> USBNameTable;

// Lines longer than this are ignored rather than cut.
enum { kUSBIdsMaxLineLength = 4096 };

// Adds the vendor and product lines of a usb.ids text to the tables; comment
// and interface lines, lines without two consecutive blanks and lines with
// an empty id add nothing. Reads only the given bytes; a NUL ends nothing.
void ParseUSBIdsText(const char* text, size_t length, USBNameTable& vendors, USBNameTable& products);

// The database files tried in order, the first that exists is used.
std::vector<core::string> GetUSBNameDatabasePaths();
// Replaces that list (tests point it at fixture files); an empty list brings
// back the system's paths. Also forgets names already read.
void SetUSBNameDatabasePaths(const std::vector<core::string>& paths);

// The process-wide tables, read from the first database file on first use.
// False when no database file can be read; an empty vendor table after a
// read makes the next call read again.
bool PopulateUSBNameTables();
USBNameTable& GetUSBVendorNames();
USBNameTable& GetUSBProductNames();
