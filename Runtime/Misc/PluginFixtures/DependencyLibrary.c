/* A library that another plug-in fixture needs (libB.so); no entry points. */

__attribute__((visibility("default"))) int FixtureDependencyValue(void)
{
    return 7;
}
