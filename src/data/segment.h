// The player's level-configuration segment: which level design table (and so which level
// templates) the player gets. There is one segment class, Segment1001.
#pragma once

#include <memory>
#include <vector>

#include "platform/prefab.h"

class LevelDesignData;

class ISegment {
public:
    virtual ~ISegment() = default;
    // Whether an interstitial is shown at game start.
    virtual bool IsInterstitialStartGame() = 0;
    // The template of every row of the segment's table, in row order (none where a row has none).
    virtual std::vector<std::shared_ptr<const engine::Prefab>> GetLevelPrefabConfig() = 0;
    // The segment's level design table, loaded on first use and kept; none when it is missing.
    virtual std::shared_ptr<const LevelDesignData> GetLevelDesignConfig() = 0;
};

class BaseSegment : public ISegment {
public:
    bool IsInterstitialStartGame() override { return false; }
    std::vector<std::shared_ptr<const engine::Prefab>> GetLevelPrefabConfig() override;
    std::shared_ptr<const LevelDesignData> GetLevelDesignConfig() override;
    // Which table "Configuration/LevelDesign{MySegment}" the segment reads.
    virtual int MySegment() const { return 0; }

protected:
    std::shared_ptr<const LevelDesignData> _levelDesignData;
};

class Segment1001 : public BaseSegment {};
