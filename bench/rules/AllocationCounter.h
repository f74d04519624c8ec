#pragma once
// Heap allocations made so far by this program (operator new is replaced to count them), to
// show that the hot path allocates nothing once its buffers are warm.
long long AllocationCount();
