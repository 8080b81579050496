#pragma once

#include <cstdio>
#include <cstdlib>

// A property a fuzz input broke: print it and abort, which libFuzzer reports
// as a crash and saves the input as a reproducer.
#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s\n  ", #condition);                         \
            std::fprintf(stderr, __VA_ARGS__);                                                     \
            std::fputc('\n', stderr);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
