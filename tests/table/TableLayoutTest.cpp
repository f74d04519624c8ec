#include "TableHost.h"

#include "rules/GamePlayTool.h"

#include <numeric>

using namespace tabletest;

namespace {

DeskData OrderedDeal() {
    std::vector<std::int32_t> code(52);
    std::iota(code.begin(), code.end(), 0);
    return GamePlayTool::MakeDeskData(code);
}

} // namespace

TEST_F(TableTest, PortraitPhoneDealLooksRight) {
    StartHost(1080, 1920);
    Lay(OrderedDeal());
    Shot("portrait_1080x1920");
    EXPECT_EQ(gm->UnshowPaddingtop, 31);
}
