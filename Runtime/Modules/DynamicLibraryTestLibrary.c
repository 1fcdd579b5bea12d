/* A shared library for the dynamic-library tests: one symbol to find. */

__attribute__((visibility("default"))) int ozmar_dynamic_library_test_symbol(void)
{
    return 42;
}
