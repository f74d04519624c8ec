#pragma once
#include "rules/CardData.h"

#include <vector>

// One move: `from` is the moving card as it lies now (the deepest one when a run moves);
// `to` repeats its ID and status with the target location and the index it will take there.
struct MoveData {
    CardData from;
    CardData to;

    MoveData() = default;
    MoveData(const CardData& f, const CardData& t) : from(f), to(t) {}

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("from", self.from);
        v("to", self.to);
    }

    friend bool operator==(const MoveData&, const MoveData&) = default;
};

// A recorded line of play and the number of branch points met on it.
struct MoveDataList {
    std::vector<MoveData> _list;
    std::int32_t SplitChoice = 0;

    MoveDataList() = default;
    MoveDataList(const std::vector<MoveData>& list, std::int32_t splitChoice) : _list(list), SplitChoice(splitChoice) {}

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("_list", self._list);
        v("SplitChoice", self.SplitChoice);
    }

    friend bool operator==(const MoveDataList&, const MoveDataList&) = default;
};
