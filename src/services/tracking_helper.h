// Run-wide analytics state.
#pragma once

class TrackingHelper {
public:
    // Retries of the current level: raised by the HUD's retry; 0 when the level manager starts,
    // when a level is completed and when the rating popup loads the next level. Not saved.
    static inline int countRetry = 0;
};
