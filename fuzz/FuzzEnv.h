#pragma once

#include <QString>
#include <functional>

// What every fuzz target needs before its first input: a temporary home, so no real store or
// document is touched; the offscreen platform and one application object; the embedded
// resources, the store and the settings record. Messages are dropped, fatal ones excepted:
// printing them for every input would cost more than the input (QX_FUZZ_LOG=1 keeps them).
namespace FuzzEnv {
// Call once, from LLVMFuzzerInitialize.
void Start(int* argc, char*** argv);
// The temporary folder of this run.
QString Root();
// Runs posted events and timers until done() holds or ms have gone; whether done() held.
bool Until(const std::function<bool()>& done, int ms);
}  // namespace FuzzEnv
