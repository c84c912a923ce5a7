/*
 * Drives the two arrows of an outcome panel through operations that describe offers by name.
 * MoveArrow strips the panel down to one playing arrow, and EnableAllStuff brings everything back.
 * MoveArrow does not show the arrow it plays, so EnableAllStuff has to run between two moves to
 * opposite sides.
 */
#include "screens/verdict_panel.h"

#include "game_common/scene_checks.h"

namespace br {

namespace {
// Both arrows use this one state name.
constexpr const char* kArrowState = "rightArrow2";
}  // namespace

void VerdictPanel::describe(Describer& d) {
    d.field("leftArrow", leftArrow);
    d.field("rightArrow", rightArrow);
    d.field("rightObj", rightObj);
    d.field("leftObj", leftObj);
    d.op("MoveArrow", this, &VerdictPanel::MoveArrow);
    d.op("EnableAllStuff", this, &VerdictPanel::EnableAllStuff);
}

void VerdictPanel::MoveArrow(bool right) {
    setShown(*this, rightObj, false, "rightObj");
    setShown(*this, leftObj, false, "leftObj");
    // For right = true the left arrow is hidden and the right one plays; false swaps them.
    Ref<Animator>& hidden = right ? leftArrow : rightArrow;
    Ref<Animator>& played = right ? rightArrow : leftArrow;
    if (Animator* a = requireComponent(*this, hidden, right ? "leftArrow" : "rightArrow"))
        a->gameObject().SetActive(false);
    if (Animator* a = requireComponent(*this, played, right ? "rightArrow" : "leftArrow")) a->Play(kArrowState);
}

void VerdictPanel::EnableAllStuff() {
    setShown(*this, rightObj, true, "rightObj");
    setShown(*this, leftObj, true, "leftObj");
    if (Animator* a = requireComponent(*this, rightArrow, "rightArrow")) a->gameObject().SetActive(true);
    if (Animator* a = requireComponent(*this, leftArrow, "leftArrow")) a->gameObject().SetActive(true);
}

}  // namespace br
