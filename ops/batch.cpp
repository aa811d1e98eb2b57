/*
 * Turns one uploaded JSON body into rows for the store, or refuses it whole at the first entry
 * that breaks a rule. ParseBatch checks the envelope first (install id, app version, event count),
 * then each event in turn, and copies the install id and version into every row. The helpers judge
 * only the form of a text, and no state is kept between calls.
 */
#include "batch.h"

#include <nlohmann/json.hpp>

namespace ops {

namespace {

bool IsTime(const std::string& t) {
    // yyyy-MM-ddTHH:mm:ss.fffZ
    static const char* kShape = "dddd-dd-ddTdd:dd:dd.dddZ";
    // The length goes first, as it keeps the index into the 24-character kShape in bounds.
    if (t.size() != 24) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        char want = kShape[i];
        // A 'd' in the shape takes one digit and other characters must match exactly: index 4
        // takes only '-', index 5 only '0' to '9'.
        if (want == 'd' ? !(t[i] >= '0' && t[i] <= '9') : t[i] != want) return false;
    }
    return true;
}

bool IsKind(const std::string& k) {
    return k == "event" || k == "user_property" || k == "user_id" || k == "screen";
}

}  // namespace

bool IsInstallId(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<std::vector<Row>> ParseBatch(std::string_view body, const Limits& limits,
                                           std::string& error) {
    // The ordered variant keeps the sender's key order, so params are dumped below in the order
    // they came.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    auto install = doc.find("install");
    if (install == doc.end() || !install->is_string() || !IsInstallId(install->get<std::string>())) {
        error = "install: 32 lowercase hexadecimal digits expected";
        return std::nullopt;
    }
    std::string version;
    if (auto v = doc.find("app_version"); v != doc.end()) {
        if (!v->is_string() || v->get<std::string>().size() > 32) {
            error = "app_version: a short text expected";
            return std::nullopt;
        }
        version = v->get<std::string>();
    }
    auto events = doc.find("events");
    if (events == doc.end() || !events->is_array()) {
        error = "events: an array expected";
        return std::nullopt;
    }
    if (events->size() > limits.maxEvents) {
        error = "too many events (at most " + std::to_string(limits.maxEvents) + ")";
        return std::nullopt;
    }
    std::vector<Row> rows;
    rows.reserve(events->size());
    for (size_t i = 0; i < events->size(); ++i) {
        const nlohmann::ordered_json& e = (*events)[i];
        std::string at = "events[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            error = at + ": an object expected";
            return std::nullopt;
        }
        Row r;
        r.install = install->get<std::string>();
        r.appVersion = version;
        auto seq = e.find("seq");
        // JSON -7 parses as signed and 7.0 as a float, so both are refused, as is 0. The upper
        // bound keeps the number within int64_t, the type the store's export reads it back into.
        if (seq == e.end() || !seq->is_number_unsigned() || seq->get<uint64_t>() == 0 ||
            seq->get<uint64_t>() > uint64_t(INT64_MAX)) {
            error = at + ".seq: a positive whole number expected";
            return std::nullopt;
        }
        r.seq = seq->get<uint64_t>();
        // Copies e[key] into out and tells whether the entry is acceptable. An absent key passes
        // only when optional and leaves out empty; a null or a number is refused. maxText counts
        // bytes, not letters.
        auto text = [&](const char* key, std::string& out, bool required) {
            auto it = e.find(key);
            if (it == e.end()) return !required;
            if (!it->is_string() || it->get<std::string>().size() > limits.maxText) return false;
            out = it->get<std::string>();
            return true;
        };
        if (!text("time", r.time, true) || !IsTime(r.time)) {
            error = at + ".time: yyyy-MM-ddTHH:mm:ss.fffZ expected";
            return std::nullopt;
        }
        // IsTime has fixed the layout, so the first ten characters are the date:
        // 2026-01-05T09:00:01.033Z gives 2026-01-05.
        r.day = r.time.substr(0, 10);
        if (!text("kind", r.kind, true) || !IsKind(r.kind)) {
            error = at + ".kind: event, user_property, user_id or screen expected";
            return std::nullopt;
        }
        if (!text("name", r.name, true) || r.name.empty()) {
            error = at + ".name: a text expected";
            return std::nullopt;
        }
        if (!text("value", r.value, false)) {
            error = at + ".value: a text expected";
            return std::nullopt;
        }
        // Without params the row keeps an empty text, while an empty object is stored as {}.
        if (auto p = e.find("params"); p != e.end()) {
            if (!p->is_object() || p->size() > limits.maxParams) {
                error = at + ".params: an object of at most " + std::to_string(limits.maxParams) +
                        " entries expected";
                return std::nullopt;
            }
            for (auto it = p->begin(); it != p->end(); ++it) {
                // Flat values only: true, null, arrays and nested objects are refused.
                bool ok = it.key().size() <= limits.maxText &&
                          (it->is_number() ||
                           (it->is_string() && it->get<std::string>().size() <= limits.maxText));
                if (!ok) {
                    error = at + ".params." + it.key().substr(0, 64) + ": a text or a number expected";
                    return std::nullopt;
                }
            }
            r.params = p->dump();
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace ops
