/*
 * Wraps strings in a record with one key, "list"; Self in Fields may be const, so one walk serves
 * many visitors.
 */
#pragma once
#include <string>
#include <vector>

// A list of deal file names.
struct stringList {
    std::vector<std::string> list;

    stringList() = default;
    explicit stringList(const std::vector<std::string>& l) : list(l) {}

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("list", self.list);
    }

    friend bool operator==(const stringList&, const stringList&) = default;
};
