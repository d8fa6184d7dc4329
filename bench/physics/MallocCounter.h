#pragma once
// Counts every heap allocation of the program: malloc and its kin are replaced (in
// MallocCounter.cpp), so Box2D's own allocations count as well as operator new's.

/// Number of malloc, calloc and realloc calls so far.
long long MallocCount();
