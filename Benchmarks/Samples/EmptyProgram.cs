// The peer of the sample's whole-process run: the managed runtime started
// and stopped with nothing to do.
static class EmptyProgram
{
    static int Main()
    {
        return 0;
    }
}
