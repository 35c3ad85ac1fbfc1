#pragma once
// Inside platform/system: the bytes of one open file copied into another.

// Reads in to its end and writes all of it to out, going on after an interrupted call; false
// on any other failure (out may then hold part of it).
bool CopyDescriptor(int in, int out);
