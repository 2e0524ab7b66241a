// A menu button's highlight marks, by its slot number, for the pointer and for the keyboard
// and pad selection alike.
#include <ostream>

#include "frontend/kvr_button_tasks.hpp"
#include "menu_pages.hpp"

namespace tarmac::test {
namespace {

struct SlotCase {
    int slot;
    const char* onEnter;  // arrows 1 2 3 after entering / selecting, all hidden before: '1' shown
    const char* onLeave;  // after leaving / deselecting, all shown before
    friend void PrintTo(const SlotCase& c, std::ostream* os) { *os << "slot " << c.slot; }
};

class HighlightTest : public MenuPages, public ::testing::WithParamInterface<SlotCase> {
protected:
    // The button's three marks, all hidden.
    KVR_ButtonTasks& tasks(ui::Button& b) {
        auto& t = b.object().add<KVR_ButtonTasks>();
        t.slotNumber = GetParam().slot;
        for (auto* arrow : {&t.objArrow_01, &t.objArrow_02, &t.objArrow_03}) {
            *arrow = &b.object().addChild("Arrow");
            (*arrow)->setActive(false);
        }
        return t;
    }
    static std::string marks(const KVR_ButtonTasks& t) {
        std::string out;
        for (const auto* arrow : {&t.objArrow_01, &t.objArrow_02, &t.objArrow_03})
            out += (*arrow)->activeSelf() ? '1' : '0';
        return out;
    }
};

TEST_P(HighlightTest, SelectionAndDeselectionMoveTheSlotsMarks) {
    const SlotCase& c = GetParam();
    ui::Button& b = button(0, "btn_Play");
    ui::Button& other = button(0, "btn_Other", {20, 200});
    KVR_ButtonTasks& t = tasks(b);
    events->SetSelectedGameObject(&b.object());
    EXPECT_EQ(marks(t), c.onEnter);
    for (auto* arrow : {&t.objArrow_01, &t.objArrow_02, &t.objArrow_03}) (*arrow)->setActive(true);
    events->SetSelectedGameObject(&other.object());
    EXPECT_EQ(marks(t), c.onLeave);
}

TEST_P(HighlightTest, ThePointerMovesTheSameMarks) {
    const SlotCase& c = GetParam();
    ui::Button& b = button(0, "btn_Play", {200, 200});
    KVR_ButtonTasks& t = tasks(b);
    scripted().moveMouse(toInput({250, 220}));
    frames(1);
    EXPECT_EQ(marks(t), c.onEnter);
    for (auto* arrow : {&t.objArrow_01, &t.objArrow_02, &t.objArrow_03}) (*arrow)->setActive(true);
    scripted().moveMouse(toInput({900, 600}));
    frames(1);
    EXPECT_EQ(marks(t), c.onLeave);
}

// objArrow_03 is never moved.
INSTANTIATE_TEST_SUITE_P(BySlot, HighlightTest,
                         ::testing::Values(SlotCase{0, "100", "011"}, SlotCase{1, "010", "001"},
                                           SlotCase{2, "000", "011"}, SlotCase{3, "000", "111"},
                                           SlotCase{-1, "000", "111"}));

}  // namespace
}  // namespace tarmac::test
