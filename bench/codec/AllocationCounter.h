#pragma once
// Counts the program's operator new calls (the replacement operators live in
// AllocationCounter.cpp).

/// Number of operator new calls so far, on any thread.
long long AllocationCount();
