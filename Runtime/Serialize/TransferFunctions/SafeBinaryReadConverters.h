#pragma once
// Converters of the type-tree-driven reader: for a (stored type name, current
// type name) pair, a function that reads the stored value of the open field
// and writes it into the current variable. Registered on the main thread at
// start-up, looked up without a lock by every thread that reads objects.

class SafeBinaryRead;

typedef bool FieldConverterFunction(void* destination, SafeBinaryRead& reader);
typedef FieldConverterFunction ConversionFunction;

// The converter registered for exactly this pair of names, or null.
FieldConverterFunction* FindConverter(const char* storedType, const char* currentType);

// Registers the standard numeric and type-identifier converters once; a
// second call does nothing until CleanupStdConverters.
void InitializeStdConverters();
void CleanupStdConverters();

// The persistent type identifier that replaces a deprecated class's one
// (negative identifiers give -1).
int RemapPersistentTypeIDToNewPersistentTypeID(int persistentTypeID);
// Fills the remap table from the registered types; done once by the
// serialized-file manager at start-up.
void AddPersistentTypeIDRemap(int oldPersistentTypeID, int newPersistentTypeID);
void ClearPersistentTypeIDRemaps();
