// Kept in its own compile unit, so a call to it keeps the value it is given
// alive in the caller.

void TypeTreePerformanceTestTouchValue(void*)
{
}
