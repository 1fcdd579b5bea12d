/* A library that needs DependencyLibrary (libA.so): it opens only once that
   one is resident, since the build gives it no search path to find it. */

int FixtureDependencyValue(void);

__attribute__((visibility("default"))) int FixtureDependentValue(void)
{
    return FixtureDependencyValue() + 1;
}
