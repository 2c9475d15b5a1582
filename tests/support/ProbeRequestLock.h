#pragma once

namespace quillane::test {

// The probe request files lie at fixed paths in /tmp, and every start of the program looks at
// them (the first request present is run instead of the application). So a test that puts a
// request there must have those paths to itself, and no other test may start the program
// meanwhile; tests that start the program without a request may run side by side. A
// readers-writer lock between test processes (flock on a file in /tmp), held until the process
// ends: each test runs in a process of its own. A turnstile lets a waiting writer in before
// readers that come after it.
class ProbeRequestLock {
public:
    // Shared: this process starts the program.
    static void shareForThisProcess();
    // Exclusive: this process puts requests at the fixed paths (a shared hold is given up first).
    static void takeForThisProcess();
};

} // namespace quillane::test
