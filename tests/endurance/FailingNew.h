#pragma once

/// This test program replaces `operator new`, for itself and for every library in it.
namespace test {

/// Lets the calling thread allocate so many more times, and makes the allocation after those throw. Those of
/// the OpenGL driver and of OpenSceneGraph's destructors are spared: no exception can leave them.
void failAllocationAfter(int count);

/// Calls that off, and answers whether the allocation has failed.
bool stopFailingAllocation();

} // namespace test
