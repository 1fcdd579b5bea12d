#pragma once
// SDL2 key codes to the input layer's legacy key codes (numbered like SDL 1.2)
// and to the character a key types. Pure tables: no SDL2 needed.

// 0 for a key the legacy numbering has no code for.
int MapSDL2ToSDL1KeyCode(unsigned code);
// The keypad keys give their characters; everything else its key code.
int GetCharacterFromSDL2Code(unsigned code);
