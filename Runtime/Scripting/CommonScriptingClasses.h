#pragma once
// The managed classes and methods native code needs again and again, looked
// up once per runtime domain: the common table (the engine image and
// core-library entries), the lookups every module class table is built with
// (required lookups log what they miss, optional ones stay silent), and the
// fill and clear callbacks through which the module tables are rebuilt and
// freed together with the common table. Main thread, during start-up and
// assembly reload; no lock.

#include "Runtime/Scripting/ScriptingTypes.h"

// 33 entries, all null until filled; code that uses an entry tests it.
struct CommonScriptingClasses
{
    ScriptingImagePtr engineImage; // the image holding the engine's managed Object class
    ScriptingClassPtr enumClass;
    ScriptingClassPtr iEnumerator;
    ScriptingClassPtr systemObject;
    ScriptingClassPtr systemType;
    ScriptingClassPtr valueType;
    ScriptingClassPtr attribute;
    ScriptingClassPtr fixedBufferAttribute;
    ScriptingClassPtr intPtr;
    ScriptingClassPtr uInt16;
    ScriptingClassPtr uInt32;
    ScriptingClassPtr uInt64;
    ScriptingClassPtr int16;
    ScriptingClassPtr int32;
    ScriptingClassPtr int64;
    ScriptingClassPtr boolean;
    ScriptingClassPtr multicastDelegate;
    ScriptingClassPtr attributeUsageAttribute;
    ScriptingClassPtr hashtable;
    ScriptingClassPtr arrayList;
    ScriptingClassPtr dateTime;
    ScriptingClassPtr iDictionary;
    ScriptingClassPtr iList;
    ScriptingClassPtr sByte;
    ScriptingClassPtr byte;
    ScriptingClassPtr character;
    ScriptingClassPtr string;
    ScriptingClassPtr single;
    ScriptingClassPtr singleArray; // System.Single[], rank 1
    ScriptingClassPtr doublePrecision;
    ScriptingMethodPtr iEnumeratorMoveNext;
    ScriptingMethodPtr iEnumeratorGetCurrent;
    ScriptingMethodPtr iDisposableDispose;
};

const int kCommonScriptingClassesEntryCount = 33;
static_assert(sizeof(CommonScriptingClasses) == kCommonScriptingClassesEntryCount * sizeof(void*), "33 pointer-sized entries");

// The table of the current scripting manager.
const CommonScriptingClasses& GetCommonScriptingClasses();

// Rebuilds every module table built before, then fills the table.
void FillCommonScriptingClasses(CommonScriptingClasses& table);
// The core-library entries alone.
void FillCommonScriptingClassesCorlibOnly(CommonScriptingClasses& table);
// Frees every module table and sets every entry to null.
void ClearCommonScriptingClasses(CommonScriptingClasses& table);

// Core-library lookups; a miss logs its error and gives null.
ScriptingClassPtr RequireCorLibType(const char* nameSpace, const char* name);
// Any parameter count, base classes searched.
ScriptingMethodPtr RequireCorLibMethod(const char* nameSpace, const char* className, const char* methodName);

// By assembly file name, namespace and class name; a nested class is
// written outer name, "/", inner name ("Outer/Inner", each segment matched
// exactly). Null without a message.
ScriptingClassPtr OptionalType(const char* assembly, const char* nameSpace, const char* name);
// The first method of the name in the class or, failing that, its bases.
ScriptingMethodPtr OptionalMethod(const char* assembly, const char* nameSpace, const char* className, const char* methodName);
// As the optional forms, logging an error when the result is null.
ScriptingClassPtr RequireType(const char* assembly, const char* nameSpace, const char* name);
ScriptingMethodPtr RequireMethod(const char* assembly, const char* nameSpace, const char* className, const char* methodName);

// Registers a module table's build and free functions; each array keeps a
// function once, for the life of the process (at most 128 each).
void SetupModuleScriptingClasses(void (*fill)(), void (*clear)());
