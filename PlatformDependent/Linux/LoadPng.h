#pragma once
// The window icon loader: a PNG file to 8-bit RGBA (or BGRA) rows and a
// 1-bit mask of the pixels that are not fully transparent.

#include <stddef.h>
#include <stdio.h>

// Largest icon side accepted; larger headers are refused before any allocation.
const unsigned kMaxPngIconSide = 16384;

// fread of the requested bytes from the FILE* in userData.
size_t ReadFromStdioFunc(void* userData, void* buffer, size_t size);

// On success *pixels (stride x height bytes, stride = width x 4) and *mask
// (((width + 7) / 8) x height bytes) are malloc'ed for the caller to free.
// False, with the outputs left alone, for a file that does not decode.
bool LoadPng(FILE* file, unsigned char** pixels, char** mask, unsigned* width, unsigned* height, unsigned* stride, bool bgra);
