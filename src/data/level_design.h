// The level design table: one row per playable level, story levels 1-20 first, then trick
// puzzles 1-20, then marshmallow levels 1-20. A row names the level's template and the
// localization keys of its hints and, for trick puzzles, its question and congratulation.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv_reader.h"
#include "platform/prefab.h"

class LevelDesign {
public:
    static constexpr int MAX_HINTS = 15;  // columns "hint_0" to "hint_14"

    int level = 0;                   // "level": the row's level number as authored
    int levelIdOrigin = 0;           // "level_id_origin": number of the template
    std::vector<std::string> hints;  // non-empty "hint_i" columns, in column order
    // "Prefabs/Levels/Level{levelIdOrigin}"; none when that template does not load.
    std::shared_ptr<const engine::Prefab> prefabLevel;
    std::string startQuestion;   // "start_question"
    std::string midQuestion;     // "mid_question": the highlighted middle, may be empty
    std::string endQuestion;     // "end_question"
    std::string congratulation;  // "text_congratulation"

    // Fills the row from its columns, as much as they allow. False, with the causes, when a
    // required column is missing or "level" / "level_id_origin" is not an integer.
    bool FillData(const CSVReader::Row& row, std::string* cause = nullptr);

    // The columns every row must have.
    static const std::vector<std::string>& RequiredColumns();
};

class LevelDesignData {
public:
    std::vector<LevelDesign> hintLevels;

    // Imports the authored CSV text; `source` names it in messages. A header without a required
    // column rejects the whole table (false). A bad row is logged with its line and kept in its
    // place, so the levels after it keep their numbers.
    bool LoadTextAsset(std::string_view csv, std::string_view source = "level design table");

    // The table at a resource name ("Configuration/LevelDesign0"); nullptr (logged) when it is
    // missing or rejected.
    static std::shared_ptr<const LevelDesignData> LoadResource(const std::string& name);
};
