// Process entry of the Linux standalone player.
//
// Start-up grows one step at a time; each step here is real. What is not
// built yet is not pretended: the player says what it did and exits.

#include <stdio.h>

int main(int argc, char** argv)
{
    (void)argv;
    const int argumentCount = argc > 0 ? argc - 1 : 0;
    printf("Player: read %d command-line argument%s.\n", argumentCount, argumentCount == 1 ? "" : "s");
    printf("Player: no further start-up steps are built yet; exiting with 0.\n");
    return 0;
}
