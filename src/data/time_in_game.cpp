/*
 * Turns the six stored numbers into a time and carries them to and from JSON. Writer and reader
 * must use the same keys, or a field would not survive saving and loading.
 */
#include "data/time_in_game.h"

#include "data/json_fields.h"
#include "platform/clock.h"
#include "platform/world.h"

engine::DateTime TimeInGame::DateTime() const {
    // A default record, with month and day 0, names no date and so falls through to the clocks
    // below, whose answer is local time, not UTC.
    if (auto t = engine::DateTime::FromCivil(Year, Month, Day, Hours, Minutes, Second,
                                             engine::DateTimeKind::Utc))
        return *t;
    if (engine::World::HasCurrent()) return engine::World::Current().clock().LocalNow();
    return engine::MakeSystemClock()->LocalNow();
}

void TimeInGame::WriteJson(nlohmann::ordered_json& out) const {
    out["Day"] = Day;
    out["Month"] = Month;
    out["Year"] = Year;
    out["Minutes"] = Minutes;
    out["Hours"] = Hours;
    out["Second"] = Second;
}

void TimeInGame::ReadJson(const nlohmann::json& in, std::vector<std::string>& problems,
                          const std::string& where) {
    data_json::Read(in, "Day", Day, problems, where);
    data_json::Read(in, "Month", Month, problems, where);
    data_json::Read(in, "Year", Year, problems, where);
    data_json::Read(in, "Minutes", Minutes, problems, where);
    data_json::Read(in, "Hours", Hours, problems, where);
    data_json::Read(in, "Second", Second, problems, where);
}
