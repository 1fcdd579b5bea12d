// Build-time tool of the compiler service's tests: prints the exported name
// of a method's compiled function, from its signature text, as the service
// computes it (128-bit SpookyHash, both seeds 0, bytes in memory order as
// lower-case hexadecimal).
#include "External/SpookyHash/SpookyHash.h"

#include <stdio.h>
#include <string.h>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s <signature>\n", argv[0]);
        return 2;
    }
    uint64_t halves[2] = { 0, 0 };
    SpookyHash::Hash128(argv[1], strlen(argv[1]), &halves[0], &halves[1]);
    unsigned char bytes[16];
    memcpy(bytes, halves, sizeof(bytes));
    for (unsigned char byte : bytes)
        printf("%02x", byte);
    printf("\n");
    return 0;
}
