#pragma once

/// Counts live objects, so that tests see every element deleted exactly once.
struct Counted {
    static inline int live = 0;
    int value = -1;
    Counted() { ++live; }
    explicit Counted(int v) : value(v) { ++live; }
    Counted(const Counted&) = delete;
    ~Counted() { --live; }
};
