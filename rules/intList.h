#pragma once
#include <cstdint>
#include <vector>

// The root record of a deck code file: {"list":[52 IDs in deal order]}.
struct intList {
    std::vector<std::int32_t> list;

    intList() = default;
    explicit intList(const std::vector<std::int32_t>& l) : list(l) {}

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("list", self.list);
    }

    friend bool operator==(const intList&, const intList&) = default;
};
