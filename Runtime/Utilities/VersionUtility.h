#pragma once
// Plain numeric comparison of dotted version texts ("5.6.2"), for versions
// that are not engine versions.

// Reads up to five dot-separated signed decimal numbers from each text, the
// way "%d.%d.%d.%d.%d" scans; the first differing number of those both texts
// have decides (a minus b, clamped to the int range), else the text that gave
// more numbers is the greater. A text with no number counts 0, an empty one -1.
int CompareVersionStrings(const char* a, const char* b);
