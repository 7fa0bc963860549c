#include "platform/gdi/gdi_state.h"

#include <memory>

namespace platform {
namespace {

// GDI is used from the user-interface thread only.
GdiState* current = nullptr;

}  // namespace

GdiState* gdiState() {
    return current;
}

void makeGdiState() {
    current = new GdiState;
}

void releaseGdiState() {
    if (current == nullptr) {
        return;
    }
    // The state goes first, so that nothing released on the way finds a
    // half-emptied table; then the contexts, whose painters may still draw
    // on the bitmaps, before the bitmaps, and the text's pictures before
    // the font they were drawn in.
    const std::unique_ptr<GdiState> state(current);
    current = nullptr;
    state->contexts.clear();
    state->bitmaps.clear();
    state->icons.clear();
    state->glyphCells.clear();
    state->laidOutTexts.clear();
    state->defaultFont.reset();
}

}  // namespace platform
