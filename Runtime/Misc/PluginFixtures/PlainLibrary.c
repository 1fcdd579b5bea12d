/* A shared library without entry points (copied as libbar.so.2). */

__attribute__((visibility("default"))) int FixturePlainValue(void)
{
    return 3;
}
