#pragma once
// The object half of the memory statistics: registered objects counted by
// runtime type index and by their persistent bit. Nothing happens while the
// statistics do not exist.

class Object;

void profiler_register_object(Object* object);
void profiler_unregister_object(Object* object);
void profiler_change_persistence(int instanceID, bool wasPersistent, bool isPersistent);
