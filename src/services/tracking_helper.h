// Run-wide analytics state.
#pragma once

class TrackingHelper {
public:
    // Retries of the current level: raised by the HUD's retry; 0 when the level manager starts,
    // when a level is completed and when the rating popup loads the next level. Not saved.
    static inline int countRetry = 0;
    // The analytics id of the level on screen, 0 when none is: story levels 1-20, then the
    // trick puzzles (21-40) and the marshmallow boards (41-60), each series its own ids so its
    // starts, retries and times are counted apart from the story's.
    static inline int levelInPlay = 0;

    // A won level: "level_win", the winning "level_end" and the best level, in that order.
    static void ReportLevelWin(int levelId);
};
