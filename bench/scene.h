#pragma once

// Fills the pictures with what a camera pointed at a room gives: a shaded,
// noisy scene in which a bright block has just moved into the band, with a
// background that has settled on the scene before the move.
void prepareMovingBlockScene();
