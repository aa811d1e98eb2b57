/*
 * Turns authored CSV text into the rows of a level table. LoadResource finds and reads the file,
 * LoadTextAsset checks the header and then gives each numbered row to FillData, which converts the
 * columns and fetches the row's template through LoadResourcesController. FillData gathers its
 * problems as text and the table logs them with file and line. A missing header column ends the
 * import before a row is read, while a faulty row is still appended.
 */
#include "data/level_design.h"

#include <algorithm>
#include <charconv>

#include "data/load_resources_controller.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace {

// Takes the whole trimmed text or fails: " +12\r" gives 12, while "12a", "" and a number too large
// for int give false. Callers must go by the result and not by `out`, which already holds 12 when
// "12a" is refused.
bool ParseInt(std::string_view s, int& out) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign, so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // The error code covers missing digits and overflow; the pointer test covers characters left
    // after the number.
    return ec == std::errc() && ptr == end;
}

void AddCause(std::string& causes, const std::string& cause) {
    if (!causes.empty()) causes += "; ";
    causes += cause;
}

}  // namespace

// The order decides which missing column is reported first. FillData looks its columns up by their
// own literals, so a new required column has to be added in both places. The hint columns are
// absent here because they are optional.
const std::vector<std::string>& LevelDesign::RequiredColumns() {
    static const std::vector<std::string> columns = {"level",          "level_id_origin",
                                                     "start_question", "mid_question",
                                                     "end_question",   "text_congratulation"};
    return columns;
}

bool LevelDesign::FillData(const CSVReader::Row& row, std::string* cause) {
    std::string causes;
    // Returns a pointer into `row`, or null after noting the cause, so one pass reports all
    // missing columns together. An empty cell counts as present.
    auto column = [&](const std::string& name) -> const std::string* {
        auto it = row.find(name);
        if (it != row.end()) return &it->second;
        AddCause(causes, "missing column \"" + name + "\"");
        return nullptr;
    };

    if (const std::string* v = column("level"))
        if (!ParseInt(*v, level)) AddCause(causes, "\"level\" is not an integer: \"" + *v + "\"");

    hints.clear();
    // Gaps close up: with "hint_0" and "hint_2" filled and "hint_1" empty, the text of "hint_2"
    // lands at index 1.
    for (int i = 0; i < MAX_HINTS; ++i) {
        auto it = row.find("hint_" + std::to_string(i));
        if (it != row.end() && !it->second.empty()) hints.push_back(it->second);
    }

    if (const std::string* v = column("level_id_origin")) {
        // A template that does not load adds no cause, so the row still counts as good with a null
        // prefabLevel.
        if (ParseInt(*v, levelIdOrigin))
            prefabLevel = LoadResourcesController::Instance()->LoadLevel(levelIdOrigin);
        else
            AddCause(causes, "\"level_id_origin\" is not an integer: \"" + *v + "\"");
    }

    if (const std::string* v = column("start_question")) startQuestion = *v;
    if (const std::string* v = column("mid_question")) midQuestion = *v;
    if (const std::string* v = column("end_question")) endQuestion = *v;
    if (const std::string* v = column("text_congratulation")) congratulation = *v;

    if (cause) *cause = causes;
    return causes.empty();
}

bool LevelDesignData::LoadTextAsset(std::string_view csv, std::string_view source) {
    // Cleared before the header check, so a rejected table ends up empty instead of keeping
    // earlier rows.
    hintLevels.clear();
    std::string where(source);

    // The header is checked first: without a required column no row could be read.
    std::vector<std::string_view> lines = CSVReader::SplitLines(csv);
    std::vector<std::string> header;
    for (size_t start = 0;;) {
        size_t comma = lines[0].find(',', start);
        // For the last name `comma` is npos, and substr cuts the oversized length at the end of
        // the line. "level,hint_0" gives "level" from 0 and "hint_0" from 6.
        header.emplace_back(lines[0].substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    for (const std::string& required : LevelDesign::RequiredColumns())
        if (std::find(header.begin(), header.end(), required) == header.end()) {
            engine::Debug::LogError(where + ":1: missing column \"" + required +
                                    "\"; the table is not used");
            return false;
        }

    for (CSVReader::NumberedRow& numbered : CSVReader::ReadNumbered(csv)) {
        LevelDesign row;
        std::string cause;
        if (!row.FillData(numbered.row, &cause))
            engine::Debug::LogError(where + ":" + std::to_string(numbered.line) + ": " + cause +
                                    "; the row keeps its place");
        hintLevels.push_back(std::move(row));
    }
    // True even when rows were logged as faulty; false is kept for the header.
    return true;
}

std::shared_ptr<const LevelDesignData> LevelDesignData::LoadResource(const std::string& name) {
    auto file = engine::Resources::Locate(name, {".txt", ".csv"});
    // A file that is not found and one that cannot be read both end as nullopt and share the
    // message below.
    auto text = file ? engine::ReadFile(*file) : std::nullopt;
    if (!text) {
        engine::Debug::LogError("Resources: no level design table '" + name + "'");
        return nullptr;
    }
    auto table = std::make_shared<LevelDesignData>();
    if (!table->LoadTextAsset(*text, file->string())) return nullptr;
    return table;
}
