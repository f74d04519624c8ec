#pragma once
// One undo record: the desk, score and recycle count before an action, plus what the undo
// animation needs to fly the card back (the card, the card it lay on, where it was picked up).
// Only deskData, score and rerollCount decide what an undo restores.
#include "rules/CardData.h"
#include "rules/DeskData.h"
#include "rules/RecordFields.h"
#include "rules/Vector3.h"

#include <cstdint>

class DeskDatahistory {
public:
    DeskData deskData;
    std::int32_t score = 0;
    std::int32_t rerollCount = 0;
    std::int32_t CardID = -1;    // -1 for a stock click
    std::int32_t ParentID = -1;  // -1 when the card lay on no card
    Vector3 LastPos;
    cardStatus ParentStatus = cardStatus::inFoundation;

    DeskDatahistory() = default;
    // Keeps its own copy of the desk: later changes to the table's desk do not reach it.
    DeskDatahistory(const DeskData& desk, std::int32_t deskScore, std::int32_t deskRerollCount, std::int32_t cardID,
                    std::int32_t parentID, Vector3 lastPos, cardStatus parentStatus)
        : deskData(desk), score(deskScore), rerollCount(deskRerollCount), CardID(cardID), ParentID(parentID),
          LastPos(lastPos), ParentStatus(parentStatus) {}

    // Card IDs outside -1..51 and unknown statuses keep their current value: the undo animation
    // looks cards up by these IDs. Whether the desk is sound is the reader's question (DeskCheck).
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("deskData", self.deskData);
        v("score", self.score);
        v("rerollCount", self.rerollCount, RecordJson::Count);
        v("CardID", self.CardID, RecordJson::CardOrNone);
        v("ParentID", self.ParentID, RecordJson::CardOrNone);
        v("LastPos", self.LastPos);
        v("ParentStatus", self.ParentStatus, RecordJson::Range{0, 5});
    }

    bool operator==(const DeskDatahistory&) const = default;
};
